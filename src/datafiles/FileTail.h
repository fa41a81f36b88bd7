#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

namespace vezha {

// The lines of a file from its end towards its start, read a block at a time: what a session
// needs to go on (its last record, its last day header) is found without reading months of
// readings, in the same little memory whatever the file's length. Lines end as LineEnds says, as
// for every other reader of a data file; a file that ends in a line end gives an empty last line
// first. A line longer than `longestLine`
// is given cut to that length plus one byte: enough to tell it is none of Вежа's.
class FileTail {
public:
    static constexpr qint64 longestLine = 1000;

    explicit FileTail(const QString& fileName);

    std::optional<FileError> open();
    qint64 size() const { return size_; }

    // The line before the last one given (the last line first); false before the first line or
    // on a failure (see error()). `start` receives the offset of the line's first byte.
    bool previous(QByteArray& line, qint64& start);
    const std::optional<FileError>& error() const { return error_; }

    // How many bytes are read at a time: a session's last records lie within the first block.
    qint64 blockSize = qint64(64) << 10;

private:
    bool readBefore();        // one more block in front of what is held
    bool holdFrom(qint64 at); // what is held starts at or before `at`

    QString fileName_;
    QFile file_;
    qint64 size_ = 0;
    qint64 end_ = 0; // one past the next line's last byte; -1 once the start is passed
    // The byte at end_ is an LF: a CR before it makes them one line end, which the line before
    // does not hold.
    bool endIsLf_ = false;
    QByteArray held_; // the file's bytes from heldStart_ on, as far as still needed
    qint64 heldStart_ = 0;
    std::optional<FileError> error_;
};

} // namespace vezha
