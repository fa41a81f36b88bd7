#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <optional>
#include <stop_token>

namespace vezha {

// A file to read that must be a regular one: a folder, a pipe or a device is refused before
// anything is opened, so that nothing waits on a pipe nobody writes to or reads a device without
// end. Read in blocks, never mapped: a file cut short meanwhile ends the reading early instead of
// stopping the program.
class RegularFile {
public:
    explicit RegularFile(const QString& fileName);

    std::optional<FileError> open();
    qint64 sizeAtOpening() const { return size_; }
    const QString& fileName() const { return fileName_; }
    // Appends up to `most` bytes to `into`; false at the end or after a failure (see error()).
    bool readBlock(QByteArray& into, qint64 most);
    // Goes on reading from `offset`: a reader that follows a file takes it up where it left it.
    bool seek(qint64 offset);
    const std::optional<FileError>& error() const { return error_; }
    // Fewer bytes came than the file had when it was opened: it was cut short meanwhile.
    bool shrank() const { return ended_ && read_ < size_; }

    // The file's bytes as it was when opened (what is added meanwhile is left for next time).
    struct Whole {
        QByteArray bytes;               // what was read, also when it shrank or failed midway
        std::optional<FileError> error; // nothing could be read, or reading failed midway
        bool changed = false;           // cut short meanwhile: `bytes` is what was there
        bool stopped = false;           // a stop was asked for: `bytes` is only a beginning
    };
    // `total`, when given, is set to the size as soon as it is known; `stop` is looked at
    // between blocks.
    static Whole readAll(const QString& fileName, std::atomic<qsizetype>* total = nullptr,
                         std::stop_token stop = {});

    static QString changedText() { return QStringLiteral("файл змінився під час читання"); }

private:
    FileError failure(const QString& reason) const;

    QString fileName_;
    QFile file_;
    qint64 size_ = 0;
    qint64 read_ = 0;
    bool ended_ = false;
    std::optional<FileError> error_;
};

} // namespace vezha
