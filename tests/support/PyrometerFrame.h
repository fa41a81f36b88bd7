#pragma once

#include <QByteArray>

// The four bytes the pyrometer sends for one value: the digit's place in the high half
// (1 to 4), its nibble in the low one, most significant first.
inline QByteArray pyrometerFrame(int value) {
    QByteArray bytes;
    for (int digit = 0; digit < 4; ++digit)
        bytes += char((digit + 1) << 4 | (value >> (12 - 4 * digit) & 15));
    return bytes;
}
