#include "RegularFileLines.h"

#include "Cp1251Codec.h"
#include "Cp1251LineCursor.h"
#include "LineEnds.h"
#include "RegularFile.h"

#include <algorithm>

namespace vezha {

namespace {

constexpr qint64 kBlock = qint64(1) << 20;

} // namespace

bool RegularFileLines::readMore() {
    bytes_.remove(0, pos_); // what was used goes: only a line's start is carried over
    pos_ = 0;
    if (!atEnd_ && !file_.readBlock(bytes_, kBlock))
        atEnd_ = true;
    return !atEnd_;
}

QStringView RegularFileLines::take(qsizetype end) {
    QString& buffer = buffers_[turn_];
    turn_ = (turn_ + 1) % 3;
    const qsizetype kept = std::min(end - pos_, Cp1251LineCursor::longestLine + 1);
    buffer.resize(kept);
    Cp1251Codec::decode(QByteArrayView(bytes_).sliced(pos_, kept),
                        reinterpret_cast<char16_t*>(buffer.data()));
    return buffer;
}

bool RegularFileLines::next(QStringView& line) {
    qsizetype scanned = pos_; // no line end before this
    for (;;) {
        const char* const data = bytes_.constData();
        const qsizetype size = bytes_.size();
        const qsizetype end = LineEnds::find(data, scanned, size);
        // A CR at the end of what is read may be the first half of a CR LF: more is read first.
        if (end < size && LineEnds::isSettled(data, end, size, !atEnd_)) {
            line = take(end);
            pos_ = LineEnds::skip(data, end, size);
            return true;
        }
        if (end - pos_ > Cp1251LineCursor::longestLine) {
            // Too long to be a line of Вежа's: the reader stops at it, so the rest is not read.
            line = take(end);
            pos_ = end;
            return true;
        }
        if (atEnd_) {
            if (pos_ >= size)
                return false;
            line = take(size); // the last line has no line end
            pos_ = size;
            return true;
        }
        scanned = end - pos_;
        readMore();
        scanned = std::min(scanned, bytes_.size());
    }
}

} // namespace vezha
