#pragma once

#include "FileError.h"

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>
#include <optional>

class QIODevice;

namespace vezha {

// A file written whole (an export, a saved list, a picture): the bytes go to a temporary file
// beside it, and only once every byte is written and on the disk does that take the file's
// name. Any failure leaves an earlier file of that name as it was and removes the temporary one;
// so does an object that goes away without commit().
class WholeFile {
public:
    explicit WholeFile(const QString& fileName);

    std::optional<FileError> open();
    // False once anything has failed; the failure is reported by commit().
    bool write(QByteArrayView bytes);
    // For a writer that takes a device (pictures, PDF): what it writes is checked as write() is.
    QIODevice& device() { return file_; }
    // Puts the file in place; nullopt on success, else the first failure.
    std::optional<FileError> commit();
    // Gives up, for `reason`, unless a write failed first: that one's reason is the truer one.
    FileError fail(const QString& reason);

    // The whole of it at once.
    static std::optional<FileError> write(const QString& fileName, QByteArrayView bytes);

private:
    FileError failure(const QString& reason) const;

    QString fileName_;
    QSaveFile file_;
    std::optional<FileError> error_;
};

} // namespace vezha
