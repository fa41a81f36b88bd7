#include "FileTail.h"

#include "LineEnds.h"

#include <algorithm>
#include <utility>

namespace vezha {

FileTail::FileTail(const QString& fileName) : fileName_(fileName), file_(fileName) {}

std::optional<FileError> FileTail::open() {
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = FileError::of(FileError::Operation::Read, fileName_, file_.errorString());
        return error_;
    }
    size_ = file_.size();
    end_ = size_;
    heldStart_ = size_;
    return std::nullopt;
}

bool FileTail::readBefore() {
    const qint64 from = std::max<qint64>(0, heldStart_ - std::max<qint64>(1, blockSize));
    QByteArray block(qsizetype(heldStart_ - from), Qt::Uninitialized);
    if (!file_.seek(from) || file_.read(block.data(), block.size()) != block.size()) {
        error_ = FileError::of(FileError::Operation::Read, fileName_,
                               file_.error() == QFileDevice::NoError
                                   ? QStringLiteral("файл змінився під час читання")
                                   : file_.errorString());
        return false;
    }
    // Only what the line being looked for can still need is kept: its last bytes, however long
    // it is, are enough to tell it is too long.
    const qint64 kept = std::min<qint64>(end_ - heldStart_, 2 * longestLine);
    held_ = block + held_.left(qsizetype(std::max<qint64>(kept, 0)));
    heldStart_ = from;
    return true;
}

bool FileTail::holdFrom(qint64 at) {
    while (heldStart_ > at)
        if (!readBefore())
            return false;
    return true;
}

bool FileTail::previous(QByteArray& line, qint64& start) {
    if (end_ < 0 || error_)
        return false;
    if (std::exchange(endIsLf_, false) && end_ > 0) {
        if (!holdFrom(end_ - 1))
            return false;
        if (LineEnds::joins(held_[qsizetype(end_ - 1 - heldStart_)], '\n'))
            --end_;
    }
    qint64 at = end_ - 1; // looking back for the line end before this line
    qint64 heldEnd = heldStart_ + held_.size();
    for (;;) {
        // Through the bytes as they are held, with no look at whether they are shared a byte.
        const char* const held = held_.constData();
        while (at >= heldStart_ && at < heldEnd && !LineEnds::isEndByte(held[at - heldStart_]))
            --at;
        if (at >= heldStart_ && at < heldEnd)
            break;           // found
        if (at >= heldEnd) { // beyond what is held: a long line's dropped middle
            at = heldEnd - 1;
            continue;
        }
        if (heldStart_ == 0)
            break; // the first line: at is -1
        if (!readBefore())
            return false;
        heldEnd = heldStart_ + held_.size();
    }
    start = at + 1;
    const qint64 length = end_ - start;
    const qint64 available = std::min(heldEnd, end_) - start;
    line = held_.mid(qsizetype(start - heldStart_),
                     qsizetype(std::min({length, available, longestLine + 1})));
    endIsLf_ = at >= 0 && held_[qsizetype(at - heldStart_)] == '\n';
    end_ = at; // the line end before this line (its last byte), or -1
    held_.truncate(qsizetype(std::max<qint64>(0, end_ - heldStart_)));
    return true;
}

} // namespace vezha
