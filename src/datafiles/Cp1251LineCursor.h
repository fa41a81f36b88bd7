#pragma once

#include "Cp1251Codec.h"
#include "LineEnds.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <algorithm>

namespace vezha {

// The lines of a Windows-1251 text, each decoded as it is reached (lines end as LineEnds says). A
// line's view stays valid while the next two lines are read (three buffers take turns): a whole
// record. A line longer than `longestLine` is decoded only one character past it: enough to tell
// that it is too long, however long it is.
class Cp1251LineCursor {
public:
    static constexpr qsizetype longestLine = 1000;

    explicit Cp1251LineCursor(QByteArrayView bytes, qsizetype from = 0)
        : bytes_(bytes), pos_(from) {}

    bool next(QStringView& line) {
        const qsizetype size = bytes_.size();
        if (pos_ >= size)
            return false;
        const char* const data = bytes_.data();
        const qsizetype end = LineEnds::find(data, pos_, size);
        QString& buffer = buffers_[turn_];
        turn_ = (turn_ + 1) % 3;
        const qsizetype kept = std::min(end - pos_, longestLine + 1);
        buffer.resize(kept);
        Cp1251Codec::decode(bytes_.sliced(pos_, kept), reinterpret_cast<char16_t*>(buffer.data()));
        line = buffer;
        pos_ = end < size ? LineEnds::skip(data, end, size) : size;
        return true;
    }

    qsizetype position() const { return pos_; } // of the next line's first byte

private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    QString buffers_[3];
    int turn_ = 0;
};

} // namespace vezha
