#pragma once

#include "DataFileOpening.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace vezha {

class ReferenceRun;
class TextFormats;

// A data file read as a reference run to compare with: through the same reader as every opened
// file, whole or not at all, since a reference cut short at a bad line would end early and quietly
// stop the comparison.
namespace ReferenceFile {

struct Loaded {
    std::shared_ptr<const ReferenceRun> run;
    QString error; // why it cannot be one, naming the file (and the line), in Ukrainian
};
// `formats` must outlive the run.
Loaded load(const QString& fileName, const TextFormats& formats);
// The same from what opening it gave.
Loaded fromOpening(const QString& fileName, DataFileOpening::Result result,
                   const TextFormats& formats);

// The time of the first reading of a session's data file, for comparing a continued session from
// its real start; none for a file without one.
std::optional<QDateTime> firstReading(const QString& dataFile, const TextFormats& formats);

} // namespace ReferenceFile

} // namespace vezha
