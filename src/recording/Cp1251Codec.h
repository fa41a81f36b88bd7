#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>

namespace vezha {

// Windows-1251 bytes to characters. The code page maps every byte to exactly one character, so a
// table taken from the system's codec once decodes a large file in a single pass, without the
// codec's per-call overhead.
class Cp1251Codec {
public:
    // The character each byte stands for.
    static const std::array<char16_t, 256>& characters();
    // Writes one character per byte to `out`, which has room for them all; returns the end.
    static char16_t* decode(QByteArrayView bytes, char16_t* out);
    static QString decode(QByteArrayView bytes);
};

} // namespace vezha
