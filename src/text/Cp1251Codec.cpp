/*
 * Converts between bytes and UTF-16 using two tables built at compile time: one indexed by byte
 * for decoding, and the upper half sorted by character for encoding by binary search. Decoding
 * writes exactly one UTF-16 unit per byte, so a QString of the byte count is filled in one pass
 * with no resizing. Encoding first grows the output by one byte per UTF-16 unit and then truncates
 * it, because a surrogate pair becomes a single '?'.
 */
#include "Cp1251Codec.h"

#include <algorithm>
#include <utility>

namespace vezha {

namespace {

// Bytes 0x80 to 0xFF; the lower half is ASCII.
constexpr std::array<char16_t, 128> upperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// Bytes below 0x80 map to the same code unit, and the rest come from upperHalf in order, so entry
// 128 + i is upperHalf[i].
constexpr std::array<char16_t, 256> makeCharacters() {
    std::array<char16_t, 256> result{};
    for (int i = 0; i < 128; ++i)
        result[std::size_t(i)] = char16_t(i);
    for (int i = 0; i < 128; ++i)
        result[std::size_t(128 + i)] = upperHalf[std::size_t(i)];
    return result;
}

constexpr std::array<char16_t, 256> kCharacters = makeCharacters();

// The upper half sorted by character, for the way back.
using CharByte = std::pair<char16_t, unsigned char>;
constexpr std::array<CharByte, 128> makeReverse() {
    std::array<CharByte, 128> result{};
    for (int i = 0; i < 128; ++i)
        result[std::size_t(i)] = {upperHalf[std::size_t(i)], static_cast<unsigned char>(128 + i)};
    // Pairs compare by character first, which is the order the lower_bound in byteOf searches in.
    std::sort(result.begin(), result.end());
    return result;
}

constexpr std::array<CharByte, 128> kReverse = makeReverse();

} // namespace

const std::array<char16_t, 256>& Cp1251Codec::characters() {
    return kCharacters;
}

// The caller must give room for bytes.size() units, because nothing here checks a bound.
char16_t* Cp1251Codec::decode(QByteArrayView bytes, char16_t* out) {
    for (const char byte : bytes)
        *out++ = kCharacters[static_cast<unsigned char>(byte)];
    return out;
}

QString Cp1251Codec::decode(QByteArrayView bytes) {
    // Qt::Uninitialized skips filling the buffer, since the pointer overload writes every one of
    // its units.
    QString text(bytes.size(), Qt::Uninitialized);
    // QChar and char16_t are both single UTF-16 units, so the string's buffer is written directly.
    decode(bytes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

std::optional<char> Cp1251Codec::byteOf(char16_t c) {
    // An ASCII character is its own byte and needs no search.
    if (c < 0x80)
        return char(c);
    // Searching with byte 0 finds the first entry for c, if there is one, because pairs sort by
    // character and then by byte.
    const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), CharByte{c, 0});
    // Reaching the end, or landing on a larger character, both mean the code page lacks c.
    if (it == kReverse.end() || it->first != c)
        return std::nullopt;
    return char(it->second);
}

bool Cp1251Codec::encode(QStringView text, QByteArray& out) {
    bool whole = true;
    const qsizetype start = out.size();
    // One byte per UTF-16 unit is the most that can be needed, since each unit gives at most one
    // byte and a pair gives one byte in all.
    out.resize(start + text.size());
    char* dst = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // This is the same ASCII shortcut as in byteOf, handled inline for the common case.
        if (c < 0x80) {
            *dst++ = char(c);
            continue;
        }
        if (const auto byte = byteOf(c)) {
            *dst++ = *byte;
            continue;
        }
        // Any unmapped character, a lone surrogate included, clears the result while the output
        // still gets its '?'.
        whole = false;
        // One character, one stand-in: the low half of a pair is passed over.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        *dst++ = '?';
    }
    // This drops the unused tail left by skipped low surrogates: "a" followed by a surrogate pair
    // reserves three bytes and keeps two, 'a' and '?'.
    out.truncate(dst - out.constData());
    return whole;
}

// Whether the text was whole is discarded here; a caller that needs it uses the appending
// overload.
QByteArray Cp1251Codec::encode(QStringView text) {
    QByteArray bytes;
    encode(text, bytes);
    return bytes;
}

} // namespace vezha
