#pragma once

#include "DataFileReader.h"
#include "DisplayList.h"
#include "Readings.h"

#include <QByteArrayView>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace vezha {

class DateSeparatorRule;
class TextFormats;

// What an opened data file shows. When reading stopped at an error, the readings and lines hold
// every record before it, and the list has no end line.
struct LoadedDataFile {
    std::optional<QString> caption; // line 0 verbatim, when the file has one: the graph's caption
    Readings::Set readings;         // one a record, in the file's order
    // The list's lines other than the readings' own: day headers, headings, the end line.
    std::vector<DisplayList::TextLine> textLines;
    std::optional<ReadError> error;
    bool cancelled = false; // stopped on request: nothing else here counts
};

// Turns the bytes of a data file into readings and the list's other lines. A large file is read
// in parts on all cores, each part from a record's first line; what a part finds wrong is read
// again in order from there, so errors are reported exactly as a reading from the start would.
//
// The loader reads with its own copy of the formats and of the date-separator rule, taken when it
// is made: its threads never look at the rule the windows switch, so a loader is made on the
// thread that owns `formats` and may then be used on any.
class DataFileLoader {
public:
    explicit DataFileLoader(const TextFormats& formats);
    ~DataFileLoader();
    DataFileLoader(DataFileLoader&&) noexcept;

    // For a caller on another thread: `bytesDone` grows as the bytes are read, and a stop request
    // ends the load early, with `cancelled` set.
    struct Control {
        std::atomic<qsizetype>* bytesDone = nullptr;
        std::stop_token stop;
    };
    LoadedDataFile load(QByteArrayView bytes) const;
    LoadedDataFile load(QByteArrayView bytes, Control control) const;

    // How many parts a file is read in; 0: one a core for a large file, one for a small one.
    int parts = 0;

private:
    std::unique_ptr<const DateSeparatorRule> rule_;
    std::unique_ptr<const TextFormats> formats_; // reads with *rule_
};

} // namespace vezha
