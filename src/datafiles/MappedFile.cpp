#include "MappedFile.h"

#include "Cp1251TextFile.h"

#include <QFileInfo>

namespace vezha {

MappedFile::MappedFile(const QString& fileName) : file_(fileName) {
    // A folder, a device or a pipe is read as the text files' reader reads it, reasons and all.
    if (!QFileInfo(fileName).isFile() || !file_.open(QIODevice::ReadOnly)) {
        Cp1251TextFile::BytesReadResult read = Cp1251TextFile::readBytes(fileName);
        copy_ = std::move(read.bytes);
        error_ = std::move(read.error);
        bytes_ = copy_;
        return;
    }
    const qint64 size = file_.size();
    if (size > 0)
        map_ = file_.map(0, size);
    if (map_) {
        bytes_ = QByteArrayView(reinterpret_cast<const char*>(map_), size);
        return;
    }
    copy_ = file_.readAll();
    if (file_.error() != QFileDevice::NoError)
        error_ = FileError::of(FileError::Operation::Read, fileName, file_.errorString());
    bytes_ = copy_;
}

MappedFile::~MappedFile() {
    if (map_)
        file_.unmap(map_);
}

} // namespace vezha
