#include "WholeFile.h"

#include "DurableSync.h"
#include "RegularFile.h"

namespace vezha {

WholeFile::WholeFile(const QString& fileName) : fileName_(fileName), file_(fileName) {}

FileError WholeFile::failure(const QString& reason) const {
    return FileError::of(FileError::Operation::Write, fileName_, reason);
}

std::optional<FileError> WholeFile::open() {
    // The temporary file would be renamed over whatever has the name: a pipe or a device (even
    // /dev/null, for root) would be replaced by a plain file. Only a regular file is replaced.
    if (const auto why = RegularFile::notRegular(fileName_))
        return error_ = failure(*why);
    // Unbuffered: every write reaches the system at once, so that a full disk is seen at the
    // write that meets it, with its reason, and never only in a flush whose failure the saved
    // file would not notice.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        error_ = failure(file_.errorString());
    return error_;
}

bool WholeFile::write(QByteArrayView bytes) {
    // The system may take part of the bytes (a nearly full disk); asking again for the rest then
    // fails with the reason.
    for (qint64 done = 0; !error_ && done < bytes.size();) {
        const qint64 written = file_.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            error_ = failure(file_.errorString());
        else
            done += written;
    }
    return !error_;
}

std::optional<FileError> WholeFile::commit() {
    if (!error_ && !file_.isOpen())
        error_ = failure(file_.errorString());
    // A writer given the device may have gone on after a failed write: the device remembers it.
    if (!error_ && file_.error() != QFileDevice::NoError)
        error_ = failure(file_.errorString());
    if (!error_ && !file_.flush())
        error_ = failure(file_.errorString());
    if (!error_) {
        if (const auto reason = DurableSync::toDisk(file_))
            error_ = failure(*reason);
    }
    if (error_) {
        // The temporary file goes; the old one stays as it was.
        file_.cancelWriting();
        file_.commit();
        return error_;
    }
    if (!file_.commit())
        error_ = failure(file_.errorString());
    return error_;
}

FileError WholeFile::fail(const QString& reason) {
    if (!error_ && file_.error() != QFileDevice::NoError)
        error_ = failure(file_.errorString());
    if (!error_)
        error_ = failure(reason);
    return *commit();
}

std::optional<FileError> WholeFile::write(const QString& fileName, QByteArrayView bytes) {
    WholeFile file(fileName);
    if (auto error = file.open())
        return error;
    file.write(bytes);
    return file.commit();
}

} // namespace vezha
