#pragma once

#include "DataFileShape.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <functional>
#include <optional>

namespace vezha {

class RegularFile;
class TextFormats;

struct ReadError {
    int line = 0; // 1-based line number in the file; 0 when the file could not be read at all
    QString message;
};

// One record as it is read, for a caller that keeps what it needs of it: the texts are views into
// the reader's buffers, valid only during the call that receives them.
struct DataRecordView {
    QDate date;
    QTime time;
    QStringView dateText; // as it stands in the file
    QStringView timeText;
    qint32 value = 0;
};

// What reading a file record by record leaves besides the records themselves.
struct DataFileOutline {
    std::optional<QString> firstLine; // line 0 verbatim, when the file has one
    qsizetype records = 0;            // complete records before the first error
    std::optional<ReadError> error;
    // The error is only that the lines ran out inside a record: to a reader of a file that is
    // still being written, a record whose last lines are yet to come.
    bool recordCut = false;
};

// The shape a file is read in (see ShapeDetector), or why it cannot be told.
struct DataFileShapeResult {
    DataFileShape shape;
    std::optional<ReadError> error;
};

// Parses a data file: date, time and value, three lines a record. The file is read in its own
// shape: that of the regional settings in force, or of those it was written under.
class DataFileReader {
public:
    explicit DataFileReader(const TextFormats& formats);

    // The shape of a file, told from its first records (the settings in force for an empty one).
    DataFileShapeResult shapeOf(QByteArrayView bytes) const;
    DataFileShapeResult shapeOf(const QString& fileName) const;
    // Straight from the file's Windows-1251 bytes, decoding line by line (lines end in CR, LF or
    // CR LF), every complete record passed to `onRecord` in order and none kept: a large file is
    // never held a second time as lines or records.
    DataFileOutline readBytes(QByteArrayView bytes,
                              const std::function<void(const DataRecordView&)>& onRecord) const;

    // The same from an open file, a block at a time: a file of any size takes little memory.
    // A file that fails or is cut short while it is read ends with an error at the line reached.
    DataFileOutline readFile(RegularFile& file,
                             const std::function<void(const DataRecordView&)>& onRecord) const;

private:
    const TextFormats& formats_;
};

} // namespace vezha
