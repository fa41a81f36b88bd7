// Windows-1251 is our own table: checked against literal bytes everywhere, and on Linux against
// the C library's converter for every byte and every character of the Basic Multilingual Plane.
#include "Cp1251Codec.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <iconv.h>
#endif

namespace {

using vezha::Cp1251Codec;

// One encoding case: `name` becomes the test's name through the generator below, so each must be
// unique and made only of letters, digits and underscores; `bytes` is the exact encoding expected
// for `text`.
struct CodecCase {
    const char* name;
    QString text;
    QByteArray bytes;
};

class Cp1251Texts : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Cp1251Texts, encodeAsTheCodePageHasThem) {
    // Both sides are compared as space-separated hex, so a failure shows which byte differs
    // instead of printing raw bytes that are not UTF-8.
    EXPECT_EQ(Cp1251Codec::encode(GetParam().text).toHex(' '), GetParam().bytes.toHex(' '));
}

// The cases cover plain ASCII passing through unchanged, the unassigned byte mapping to the
// control of its own number, and characters without a byte becoming "?". A surrogate pair becomes
// a single "?", not one per UTF-16 unit.
INSTANTIATE_TEST_SUITE_P(
    Texts, Cp1251Texts,
    ::testing::Values(
        CodecCase{"ascii", "Time 12:30\t-", "Time 12:30\t-"},
        CodecCase{"ukrainian", QString::fromUtf8("Привіт, Ґанок Її"),
                  "\xCF\xF0\xE8\xE2\xB3\xF2\x2C\x20\xA5\xE0\xED\xEE\xEA\x20\xAF\xBF"},
        CodecCase{"punctuationOfTheUpperHalf", QString::fromUtf8("«€—№»"), "\xAB\x88\x97\xB9\xBB"},
        CodecCase{"unassignedByteRoundTrips", QString(QChar(0x0098)), "\x98"},
        CodecCase{"missingCharacterIsAQuestionMark", QString::fromUtf8("é°"), "?\xB0"},
        CodecCase{"surrogatePairIsOneQuestionMark", QString::fromUtf8("a\U0001F600b"), "a?b"},
        CodecCase{"loneSurrogateIsAQuestionMark", QString(QChar(0xD83D)) + "b", "?b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp1251Codec, everyByteDecodesToOneCharacterAndBack) {
    // Byte i sits at index i, so index i of the decoded text is the character for byte i.
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString text = Cp1251Codec::decode(all);
    // A size of exactly 256 shows that each byte decodes to one UTF-16 unit, none dropped and none
    // doubled.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0xC0], QChar(0x0410)); // А
    EXPECT_EQ(text[0xB2], QChar(0x0406)); // І
    QByteArray back;
    // The overload that writes into `back` returns a bool, which must be true here. With the next
    // check this shows that all 256 characters, the unassigned one included, map back to their own
    // bytes.
    EXPECT_TRUE(Cp1251Codec::encode(text, back));
    EXPECT_EQ(back, all);
}

#ifndef _WIN32
// One conversion through iconv; nothing when it has no answer.
std::optional<QByteArray> convert(const char* to, const char* from, QByteArray input) {
    iconv_t cd = iconv_open(to, from);
    // iconv_open gives (iconv_t)-1 when the C library cannot convert between the two encodings.
    if (cd == iconv_t(-1))
        return std::nullopt;
    // Sixteen bytes are plenty: callers pass one byte or one UTF-16 unit, which becomes at most
    // two bytes.
    QByteArray output(16, '\0');
    char* in = input.data();
    size_t inLeft = size_t(input.size());
    char* out = output.data();
    size_t outLeft = size_t(output.size());
    const size_t done = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    // iconv returns (size_t)-1 when it cannot convert, and leftover input also counts as no
    // answer.
    if (done == size_t(-1) || inLeft != 0)
        return std::nullopt;
    // `outLeft` is the room still unused, so for one UTF-16LE character 16 - 14 = 2 bytes are
    // kept.
    output.truncate(output.size() - qsizetype(outLeft));
    return output;
}

// Copies the two bytes of `c` as they lie in memory; this is UTF-16LE on a little-endian machine.
QByteArray utf16(char16_t c) {
    return QByteArray(reinterpret_cast<const char*>(&c), 2);
}

TEST(Cp1251Codec, decodesEveryByteAsTheCLibraryDoes) {
    // Probing once first gives a single clear failure on a C library without CP1251, instead of
    // one per byte.
    ASSERT_TRUE(convert("UTF-16LE", "CP1251", "A")) << "iconv lacks CP1251";
    for (int byte = 0; byte < 256; ++byte) {
        const auto expected = convert("UTF-16LE", "CP1251", QByteArray(1, char(byte)));
        const char16_t ours = Cp1251Codec::characters()[std::size_t(byte)];
        if (!expected) {
            // The one byte the code page leaves unassigned stands for the control of its number.
            EXPECT_EQ(byte, 0x98);
            EXPECT_EQ(ours, char16_t(0x98));
            continue;
        }
        EXPECT_EQ(utf16(ours).toHex(), expected->toHex()) << "byte " << byte;
    }
}

TEST(Cp1251Codec, encodesEveryCharacterAsTheCLibraryDoes) {
    // Surrogates are skipped because they are no characters on their own. U+0098 is skipped
    // because the codec maps it to byte 0x98, as the unassigned byte round-trips, while iconv has
    // no byte for it.
    for (char32_t c = 0; c < 0x10000; ++c) {
        if ((c >= 0xD800 && c < 0xE000) || c == 0x98)
            continue;
        const auto expected = convert("CP1251", "UTF-16LE", utf16(char16_t(c)));
        const auto ours = Cp1251Codec::byteOf(char16_t(c));
        // ASSERT leaves the test at the first disagreement, so one wrong entry does not produce
        // thousands of failures.
        ASSERT_EQ(ours.has_value(), expected.has_value()) << "character " << std::hex << int(c);
        if (ours) {
            EXPECT_EQ(QByteArray(1, *ours), *expected) << "character " << std::hex << int(c);
        }
    }
}
#endif

} // namespace
