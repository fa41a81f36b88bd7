#pragma once

#include "DataFileReader.h"
#include "DisplayList.h"
#include "Readings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <atomic>
#include <functional>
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

// Turns the bytes of a data file into readings and the list's other lines. The bytes come a block
// at a time; each block is cut after its last whole record and parsed on a thread of its own
// while the next one is read, then dropped: a large file is never held whole. Since every block
// begins with a record's first line, and its line number is counted as it is cut, errors are
// reported exactly as a reading from the start would report them.
//
// The loader reads with its own copy of the formats and of the date-separator rule, taken when it
// is made: its threads never look at the rule the windows switch, so a loader is made on the
// thread that owns `formats` and may then be used on any.
class DataFileLoader {
public:
    explicit DataFileLoader(const TextFormats& formats);
    ~DataFileLoader();
    DataFileLoader(DataFileLoader&&) noexcept;

    // For a caller on another thread: `bytesDone` grows as the bytes are parsed, and a stop
    // request ends the load early, with `cancelled` set.
    struct Control {
        std::atomic<qsizetype>* bytesDone = nullptr;
        std::stop_token stop;
    };
    // Appends up to `most` bytes to `into`; false when there are no more.
    using Source = std::function<bool(QByteArray& into, qsizetype most)>;

    LoadedDataFile load(QByteArrayView bytes) const;
    LoadedDataFile load(QByteArrayView bytes, Control control) const;
    // `expectedBytes`: how long the source is likely to be, for the room the readings take.
    LoadedDataFile load(const Source& source, qsizetype expectedBytes, Control control) const;

    // How many threads parse blocks; 0: one a core. A file of one block is parsed on the caller's.
    int parts = 0;
    // How many bytes are read at a time: large enough that a block's hand-over costs nothing next
    // to its parsing, small enough that the blocks on their way take little memory.
    qsizetype blockSize = qsizetype(1) << 20;

private:
    std::unique_ptr<const DateSeparatorRule> rule_;
    std::unique_ptr<const TextFormats> formats_; // reads with *rule_
};

} // namespace vezha
