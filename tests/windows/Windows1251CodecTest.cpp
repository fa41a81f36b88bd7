// The Windows-1251 codec the Windows build carries in place of Qt's, checked against literal
// bytes (the other tests take their expected bytes from this very codec on Windows). The bytes
// are those Qt's codec gives on Linux.
#include "QtPrinters.h"

#include <QTextCodec>
#include <gtest/gtest.h>

namespace {

struct CodecCase {
    const char* name;
    QString text;
    QByteArray bytes;
};

class Windows1251 : public ::testing::TestWithParam<CodecCase> {
protected:
    QTextCodec& codec() { return *QTextCodec::codecForName("Windows-1251"); }
};

TEST_P(Windows1251, EncodesAsQtDoesOnLinux) {
    EXPECT_EQ(codec().fromUnicode(GetParam().text).toHex(' '), GetParam().bytes.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Windows1251,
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

TEST(Windows1251Codec, EveryByteDecodesToOneCharacterAndBack) {
    QTextCodec* codec = QTextCodec::codecForName("windows-1251");
    ASSERT_NE(codec, nullptr);
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString text = codec->toUnicode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0xC0], QChar(0x0410)); // А
    EXPECT_EQ(text[0xB2], QChar(0x0406)); // І
    EXPECT_EQ(text[0x98], QChar(0x0098));
    EXPECT_EQ(codec->fromUnicode(text), all);
}

TEST(Windows1251Codec, OtherCodecsAreNotOffered) {
    EXPECT_EQ(QTextCodec::codecForName("UTF-8"), nullptr);
}

} // namespace
