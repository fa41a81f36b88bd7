#pragma once

#include "DataFileReader.h"
#include "FileError.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

namespace vezha {

class TextFormats;

// A session's data file read as the outbox of its readings: the whole records after a place in
// it, read by the data-file reader, each with its number in the file (from 1) and where it ends.
// The recorder goes on appending meanwhile; a record not yet complete is left for next time.
class DataFileOutbox {
public:
    // After `record` whole records, which take the file's first `offset` bytes.
    struct Position {
        qint64 record = 0;
        qint64 offset = 0;
        bool operator==(const Position&) const = default;
    };
    struct Record {
        qint64 number = 0;
        qint64 end = 0; // the offset just after it
        QDate date;
        QTime time;
        qint32 value = 0;
        QByteArray bytes; // its three lines as the file holds them
    };
    struct Batch {
        std::vector<Record> records;
        Position after;                   // where the next read goes on: past a damaged record too
        std::optional<ReadError> damaged; // a record the reader refused, its line in the file
        std::optional<FileError> error;   // the file could not be read
    };

    DataFileOutbox(QString fileName, const TextFormats& formats);

    // Up to `most` whole records after `from`, in order.
    Batch read(Position from, qsizetype most) const;
    // Where the first `bytes` bytes of the file end, in whole records (the lines counted, not
    // read): where a session that was never published before starts.
    // `lastStart`, when given, receives where the last of them begins.
    Position count(qint64 bytes, qint64* lastStart = nullptr) const;
    // The file holds `tail` just before `offset`: it is the file a position was taken in.
    bool endsWith(qint64 offset, const QByteArray& tail) const;
    qint64 size() const;

    const QString& fileName() const { return fileName_; }

private:
    QString fileName_;
    const TextFormats& formats_;
};

} // namespace vezha
