#include "FrameDecoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace vezha {

void PrintTo(const FrameDecoder::Effect& e, std::ostream* os) {
    *os << "{bar " << (e.barChanged ? std::to_string(e.barPosition) : "unchanged") << ", value "
        << (e.valueChanged ? "shown" : "unchanged") << "}";
}

namespace {

using Effect = FrameDecoder::Effect;

constexpr Effect nothing{};
constexpr Effect bar(int position) {
    return {true, position, false};
}
constexpr Effect barAndValue(int position) {
    return {true, position, true};
}

struct DecodeCase {
    const char* name;
    std::vector<quint16> bytes;
    qint32 value;
    const char* text;
    Effect lastEffect;
};

class FrameDecoderTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(FrameDecoderTable, AssemblesValueAndDrivesDisplays) {
    const DecodeCase& c = GetParam();
    FrameDecoder decoder;
    Effect last;
    for (const quint16 b : c.bytes)
        last = decoder.decode(b);
    EXPECT_EQ(decoder.currentTemp(), c.value);
    EXPECT_EQ(decoder.valueText(), QString::fromLatin1(c.text));
    EXPECT_EQ(last, c.lastEffect);
}

const std::vector<quint16> frame1000{0x10, 0x23, 0x3E, 0x48};

std::vector<quint16> frame1000Then(std::initializer_list<quint16> more) {
    std::vector<quint16> bytes = frame1000;
    bytes.insert(bytes.end(), more);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, FrameDecoderTable,
    ::testing::Values(
        DecodeCase{"FrameGivesItsValue", frame1000, 1000, "1000", barAndValue(0x48)},
        DecodeCase{"DigitFourAloneUsesZeroDigits", {0x47}, 7, "7", barAndValue(0x47)},
        DecodeCase{"HexDigitsAreBinaryWeighted",
                   {0x1F, 0x2F, 0x3F, 0x4F},
                   65535,
                   "65535",
                   barAndValue(0x4F)},
        DecodeCase{"NoValueBeforeDigitFour", {0x1F, 0x2F, 0x3F}, 0, "0", bar(0x3F)},
        DecodeCase{"SameDigitFourTwiceGivesSameValue", frame1000Then({0x48}), 1000, "1000",
                   barAndValue(0x48)},
        DecodeCase{"OtherDigitMovesBarKeepsValue", frame1000Then({0x2A}), 1000, "1000", bar(42)},
        DecodeCase{"LowNoiseChangesNothing", frame1000Then({0x0F}), 1000, "1000", nothing},
        DecodeCase{"HighNoiseChangesNothing", frame1000Then({0x50}), 1000, "1000", nothing},
        DecodeCase{"NoiseBetweenDigitsIsSkipped",
                   {0x10, 0x00, 0x23, 0xFF, 0x3E, 0x5A, 0x48},
                   1000,
                   "1000",
                   barAndValue(0x48)},
        // No frame check: each digit is the latest of its class, whichever frame it came from.
        DecodeCase{"DigitsComeFromLatestOfEachClass", frame1000Then({0x2F, 0x45}), 4069, "4069",
                   barAndValue(0x45)}),
    [](const auto& info) { return std::string(info.param.name); });

// Noise must leave every piece of state alone, including the stored digit bytes.
class FrameDecoderNoise : public ::testing::TestWithParam<quint16> {};

TEST_P(FrameDecoderNoise, LeavesStateAndDisplaysAlone) {
    FrameDecoder decoder;
    for (const quint16 b : frame1000)
        decoder.decode(b);
    EXPECT_EQ(decoder.decode(GetParam()), nothing);
    EXPECT_EQ(decoder.Nibble1, 0x10);
    EXPECT_EQ(decoder.Nibble2, 0x23);
    EXPECT_EQ(decoder.Nibble3, 0x3E);
    EXPECT_EQ(decoder.Nibble4, 0x48);
    EXPECT_EQ(decoder.CurrentTemp, 1000);
}

INSTANTIATE_TEST_SUITE_P(Bytes, FrameDecoderNoise, ::testing::Values(0x00, 0x0F, 0x50, 0x80, 0xFF));

TEST(FrameDecoder, DigitBytesAreKeptWholeAndBarFollowsTheByte) {
    FrameDecoder decoder;
    // Class bounds are half-open: 0x10 is the first digit-1 byte, 0x4F the last digit-4 byte.
    EXPECT_EQ(decoder.decode(0x10), bar(16));
    EXPECT_EQ(decoder.decode(0x2F), bar(47));
    EXPECT_EQ(decoder.decode(0x30), bar(48));
    EXPECT_EQ(decoder.decode(0x4F), barAndValue(79));
    EXPECT_EQ(decoder.Nibble1, 0x10);
    EXPECT_EQ(decoder.Nibble2, 0x2F);
    EXPECT_EQ(decoder.Nibble3, 0x30);
    EXPECT_EQ(decoder.Nibble4, 0x4F);
    EXPECT_EQ(decoder.currentTemp(), 0x0F0F);
}

} // namespace
} // namespace vezha
