#pragma once

#include "DataFileReader.h"
#include "FileError.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace vezha {

class TextFormats;

// The end of a data file, read from its last lines only (see FileTail), as a session that goes on
// needs it: whether it ends in whole records, in a record an interrupted run cut short (the only
// thing ever to be taken away), or in something that is no data file's at all.
struct DataFileEnd {
    struct Record {
        QString date;
        QString time;
        QString value;
        QDate day;
    };

    std::optional<FileError> fileError; // the file could not be read
    std::optional<ReadError> error;     // not a data file's end: the line and why
    qint64 size = 0;
    qint64 wholeEnd = 0;          // one past the last whole record: the size when none is cut short
    QString cutText;              // what follows it, as read, for the message that names it
    bool lineFeedMissing = false; // the last line ends in a lone CR, where Вежа writes CR LF
    std::vector<Record> last;     // the last whole records, the last first (up to two)
    std::optional<qsizetype> records; // how many whole records there are, where the few lines
                                      // read reach the file's start

    // `shape`: the formats the file's dates and times are written in.
    static DataFileEnd read(const QString& fileName, const TextFormats& shape);
};

} // namespace vezha
