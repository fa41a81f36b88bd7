#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace vezha {

// Windows-1251, the code page of every file Вежа reads and writes: our own table, the same on
// every platform. Each byte stands for exactly one character (0x98, unassigned, for U+0098), so
// a large file decodes in a single pass.
class Cp1251Codec {
public:
    // The character each byte stands for.
    static const std::array<char16_t, 256>& characters();
    // Writes one character per byte to `out`, which has room for them all; returns the end.
    static char16_t* decode(QByteArrayView bytes, char16_t* out);
    static QString decode(QByteArrayView bytes);

    // The byte a character is written as; nothing for a character the code page lacks.
    static std::optional<char> byteOf(char16_t c);
    // Appends the text's bytes to `out`. A character the code page lacks is written as one '?',
    // a surrogate pair included. Returns whether every character had its own byte.
    static bool encode(QStringView text, QByteArray& out);
    static QByteArray encode(QStringView text);
};

} // namespace vezha
