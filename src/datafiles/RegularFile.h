#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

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
    qint64 bytesRead() const { return read_; }
    // Fewer bytes came than the file had when it was opened: it was cut short meanwhile.
    bool shrank() const { return ended_ && read_ < size_; }

    static QString changedText() { return QStringLiteral("файл змінився під час читання"); }

    // Why what stands at the name is no file to read or write: a folder, a pipe or a device.
    // Asked of the path without opening it, since opening a pipe waits for a writer; nullopt for
    // a regular file and for nothing at all.
    static std::optional<QString> notRegular(const QString& fileName);
    static QString notRegularText() {
        return QStringLiteral("це не звичайний файл (пристрій або канал)");
    }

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
