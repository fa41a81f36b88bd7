#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>
#include <functional>
#include <optional>

namespace vezha {

class TextFormats;

// One three-line record of a data file.
struct DataRecord {
    QDate date;
    QTime time;
    QString timeText; // as it stands in the file
    qint32 value = 0;
};

struct ReadError {
    int line = 0; // 1-based line number in the file; 0 when the file could not be read at all
    QString message;
};

struct DataFileContent {
    std::optional<QString> firstLine; // line 0 verbatim, when the file has one
    QList<DataRecord> records;        // every complete record before the first error
    std::optional<ReadError> error;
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
    std::optional<QString> firstLine;
    qsizetype records = 0; // complete records before the first error
    std::optional<ReadError> error;
};

// Parses the lines of a data file: date, time and value, three lines a record.
class DataFileReader {
public:
    explicit DataFileReader(const TextFormats& formats);
    DataFileContent read(const QStringList& lines) const;
    // The same from the whole text of a file (see Cp1251TextFile::readText): lines end in CR, LF
    // or CR LF. Faster for large files, as only the time texts are copied.
    DataFileContent readText(QStringView text) const;
    // Straight from the file's Windows-1251 bytes, decoding line by line, every complete record
    // passed to `onRecord` in order and none kept: the way to open a large file.
    DataFileOutline readBytes(QByteArrayView bytes,
                              const std::function<void(const DataRecordView&)>& onRecord) const;

private:
    const TextFormats& formats_;
};

} // namespace vezha
