#pragma once

#include "DataFileReader.h"
#include "GraphSeries.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace vezha {

class TextFormats;

// What an opened data file shows. When reading stopped at an error, the lines and points hold
// every record before it, and the list has no end line.
struct LoadedDataFile {
    std::optional<QString> caption; // line 0 verbatim, when the file has one: the graph's caption
    QStringList lines;              // the display list: day headers, headings, sample lines
    GraphSeries::Points points;     // the graph: one blue point a record
    std::optional<ReadError> error;
};

// Turns the bytes of a data file into the display list's lines and the graph's points.
class DataFileLoader {
public:
    explicit DataFileLoader(const TextFormats& formats);
    LoadedDataFile load(QByteArrayView bytes) const;

private:
    const TextFormats& formats_;
};

} // namespace vezha
