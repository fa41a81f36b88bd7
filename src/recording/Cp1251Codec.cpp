/*
 * Builds, once, a table of the character each of the 256 Windows-1251 bytes decodes to, by passing
 * every byte value through the system's codec in one call, then decodes byte runs by plain table
 * lookup, one character per byte.
 */
#include "Cp1251Codec.h"

#include <QTextCodec>

namespace vezha {

const std::array<char16_t, 256>& Cp1251Codec::characters() {
    static const std::array<char16_t, 256> table = [] {
        QTextCodec* const codec = QTextCodec::codecForName("Windows-1251");
        Q_ASSERT(codec);
        QByteArray bytes(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            bytes[i] = char(i);
        const QString chars = codec->toUnicode(bytes);
        Q_ASSERT(chars.size() == 256);
        std::array<char16_t, 256> result{};
        for (int i = 0; i < 256; ++i)
            result[std::size_t(i)] = i < chars.size() ? chars[i].unicode() : char16_t(i);
        return result;
    }();
    return table;
}

char16_t* Cp1251Codec::decode(QByteArrayView bytes, char16_t* out) {
    const auto& table = characters();
    for (const char byte : bytes)
        *out++ = table[static_cast<unsigned char>(byte)];
    return out;
}

QString Cp1251Codec::decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    decode(bytes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

} // namespace vezha
