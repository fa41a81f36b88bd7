#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <optional>

namespace vezha {

// A file's bytes for reading, without copying them where the system can map the file into
// memory; read into memory where it cannot. The bytes live as long as this object.
class MappedFile {
public:
    explicit MappedFile(const QString& fileName);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    QByteArrayView bytes() const { return bytes_; }
    const std::optional<FileError>& error() const { return error_; }

private:
    QFile file_;
    uchar* map_ = nullptr;
    QByteArray copy_;
    QByteArrayView bytes_;
    std::optional<FileError> error_;
};

} // namespace vezha
