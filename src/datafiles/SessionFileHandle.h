#pragma once

#include "FileError.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

namespace vezha {

// One session file opened for reading and writing the safe way: only a regular file is taken, a
// symbolic link at the name is never followed, and a pipe or a device at the name is refused at
// once instead of waiting for a reader or writing into the device. The file's identity (device
// and inode, or volume and file index on Windows) tells whether the name still holds the file a
// session began with. The one place of the system calls this needs, POSIX and Win32 side by side.
class SessionFileHandle {
public:
    enum class Open {
        Existing, // the file must be there
        New,      // the name must be free; the file is made
    };
    struct Identity {
        quint64 device = 0;
        quint64 file = 0;
        bool operator==(const Identity&) const = default;
    };

    explicit SessionFileHandle(const QString& fileName);
    ~SessionFileHandle();
    SessionFileHandle(const SessionFileHandle&) = delete;
    SessionFileHandle& operator=(const SessionFileHandle&) = delete;

    // nullopt once open. A failure says why in Ukrainian; notFound() tells a missing file apart.
    std::optional<FileError> open(Open how);
    bool notFound() const { return notFound_; }
    const Identity& identity() const { return identity_; }
    const QString& fileName() const { return fileName_; }
    qint64 size() const;

    // Appends the lines (CR LF after each) and puts them on the disk; a failure takes back
    // whatever part of them reached the file.
    std::optional<FileError> append(const QStringList& lines);
    // The same for bytes as they are.
    std::optional<FileError> appendBytes(const QByteArray& bytes);
    // Cuts the file to its first `size` bytes, on the disk.
    std::optional<FileError> cutTo(qint64 size);

    static QString linkText() {
        return QStringLiteral("на місці файлу символьне посилання; за посиланнями Вежа не пише");
    }

private:
    FileError failure(const QString& reason) const;
    FileError failureOfCode(int code) const;
    std::optional<FileError> sync();

    QString fileName_;
    QFile file_;
    Identity identity_;
    bool notFound_ = false;
};

} // namespace vezha
