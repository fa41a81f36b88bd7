/*
 * Reads a regular file in blocks and keeps its size at opening, the bytes read so far, whether the
 * end was met and the first failure. open comes first; once a failure is kept, every later
 * readBlock and seek returns false.
 */
#include "RegularFile.h"

#include <QFileInfo>
#include <algorithm>

namespace vezha {

RegularFile::RegularFile(const QString& fileName) : fileName_(fileName), file_(fileName) {}

FileError RegularFile::failure(const QString& reason) const {
    return FileError::of(FileError::Operation::Read, fileName_, reason);
}

std::optional<QString> RegularFile::notRegular(const QString& fileName) {
    const QFileInfo info(fileName);
    if (info.isDir())
        return QStringLiteral("це тека, а не файл");
    // A name where nothing exists gives nullopt; opening it then fails with the system's reason.
    if (info.exists() && !info.isFile())
        return notRegularText();
    return std::nullopt;
}

std::optional<FileError> RegularFile::open() {
    if (const auto why = notRegular(fileName_))
        error_ = failure(*why);
    else if (!file_.open(QIODevice::ReadOnly))
        error_ = failure(file_.errorString());
    else
        size_ = file_.size();
    return error_;
}

bool RegularFile::readBlock(QByteArray& into, qint64 most) {
    if (error_ || ended_ || !file_.isOpen())
        return false;
    const qsizetype before = into.size();
    into.resize(before + qsizetype(most));
    const qint64 got = file_.read(into.data() + before, most);
    // The buffer grows by `most` and shrinks back to what came. With 10 bytes before, 4096 asked
    // and 100 read, it holds 110; a failure leaves the 10.
    into.resize(before + qsizetype(std::max<qint64>(got, 0)));
    if (got < 0)
        error_ = failure(file_.errorString());
    else if (got == 0)
        ended_ = true;
    else
        read_ += got;
    return got > 0;
}

bool RegularFile::seek(qint64 offset) {
    if (error_ || !file_.isOpen())
        return false;
    if (!file_.seek(offset)) {
        error_ = failure(file_.errorString());
        return false;
    }
    read_ = offset;
    // Cleared so reading can go on past a former end once the file has grown.
    ended_ = false;
    return true;
}

} // namespace vezha
