#pragma once

#include <QtGlobal>

#include <bit>
#include <cstring>

namespace vezha {

// What ends a line of a data file, for every reader of one (an opening, a follower, a file's
// tail, the export): CR LF, LF, or a CR alone. CR LF is one line end, never an empty line between
// the two; an LF CR is two. A line end at the very end of the bytes makes no extra empty line.
// Readers that see a file while it grows learn here whether a CR at the end of what they hold
// may yet become a CR LF.
class LineEnds {
public:
    static bool isEndByte(char c) { return c == '\r' || c == '\n'; }

    // The first byte of a line end at or after `from`, or `size` when there is none. Eight bytes
    // are looked at a time: an opening finds some thirty million line ends in ten million records.
    static qsizetype find(const char* data, qsizetype from, qsizetype size) {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr quint64 ones = 0x0101010101010101;
            constexpr quint64 highs = 0x8080808080808080;
            for (; from + 8 <= size; from += 8) {
                quint64 word;
                std::memcpy(&word, data + from, 8);
                const quint64 lf = word ^ (ones * '\n');
                const quint64 cr = word ^ (ones * '\r');
                // A byte of `lf` or `cr` that is zero is a line end. What this marks above the
                // first such byte may be wrong, but the lowest mark is always right.
                const quint64 marks = ((lf - ones) & ~lf & highs) | ((cr - ones) & ~cr & highs);
                if (marks != 0)
                    return from + std::countr_zero(marks) / 8;
            }
        }
        while (from < size && !isEndByte(data[from]))
            ++from;
        return from;
    }

    // Past the line end whose first byte is at `end` (< size): one byte, or two for CR LF.
    static qsizetype skip(const char* data, qsizetype end, qsizetype size) {
        return end + (end + 1 < size && joins(data[end], data[end + 1]) ? 2 : 1);
    }

    // The line end at `end` is told for sure: it is no CR at the last byte held, whose LF may still
    // come from what is not read yet (`more`).
    static bool isSettled(const char* data, qsizetype end, qsizetype size, bool more) {
        return !more || data[end] == '\n' || end + 1 < size;
    }

    // A CR and an LF after it are one line end: going back from an LF, the CR before it belongs
    // to the same line end, not to the line before.
    static bool joins(char before, char after) { return before == '\r' && after == '\n'; }
};

} // namespace vezha
