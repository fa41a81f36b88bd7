#include "FrameDecoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace vezha {

void PrintTo(const FrameDecoder::Effect& e, std::ostream* os) {
    *os << "{bar " << (e.barChanged ? std::to_string(e.barPosition) : "unchanged") << ", value "
        << (e.valueChanged ? "shown" : "unchanged") << (e.interference ? ", interference" : "")
        << "}";
}

namespace {

using Effect = FrameDecoder::Effect;

constexpr Effect nothing{};
constexpr Effect noise{false, 0, false, true}; // no display changes, but a frame is broken
constexpr Effect bar(int position) {
    return {true, position, false, false};
}
constexpr Effect barAndValue(int position) {
    return {true, position, true, false};
}
// A digit out of its place: it moves the bar and completes nothing.
constexpr Effect broken(int position) {
    return {true, position, false, true};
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
        DecodeCase{"DigitFourAloneCompletesNothing", {0x47}, 0, "0", bar(0x47)},
        DecodeCase{"HexDigitsAreBinaryWeighted",
                   {0x1F, 0x2F, 0x3F, 0x4F},
                   65535,
                   "65535",
                   barAndValue(0x4F)},
        DecodeCase{"NoValueBeforeDigitFour", {0x1F, 0x2F, 0x3F}, 0, "0", bar(0x3F)},
        DecodeCase{"SameDigitFourAgainCompletesNothing", frame1000Then({0x48}), 1000, "1000",
                   bar(0x48)},
        DecodeCase{"OtherDigitMovesBarKeepsValue", frame1000Then({0x2A}), 1000, "1000", bar(42)},
        DecodeCase{"LowNoiseChangesNoDisplay", frame1000Then({0x0F}), 1000, "1000", noise},
        DecodeCase{"HighNoiseChangesNoDisplay", frame1000Then({0x50}), 1000, "1000", noise},
        DecodeCase{"NoiseBetweenDigitsBreaksTheFrame",
                   {0x10, 0x00, 0x23, 0xFF, 0x3E, 0x5A, 0x48},
                   0,
                   "0",
                   bar(0x48)},
        DecodeCase{"NoiseBetweenFramesIsHarmless",
                   frame1000Then({0x00, 0xFF, 0x9A, 0x10, 0x24, 0x3D, 0x42}), 1234, "1234",
                   barAndValue(0x42)},
        DecodeCase{"ADigitMissingCompletesNothing", {0x10, 0x23, 0x48}, 0, "0", broken(0x48)},
        DecodeCase{"DigitsOutOfOrderCompleteNothing", {0x10, 0x3E, 0x23, 0x48}, 0, "0", bar(0x48)},
        DecodeCase{
            "ARepeatedDigitCompletesNothing", {0x10, 0x23, 0x23, 0x3E, 0x48}, 0, "0", bar(0x48)},
        DecodeCase{"DigitsOfTwoFramesDoNotMix", frame1000Then({0x2F, 0x45}), 1000, "1000",
                   bar(0x45)},
        DecodeCase{"AFirstDigitStartsTheFrameAfresh",
                   {0x10, 0x23, 0x11, 0x22, 0x33, 0x44},
                   0x1234,
                   "4660",
                   barAndValue(0x44)}),
    [](const auto& info) { return std::string(info.param.name); });

// Noise must leave every piece of state alone, including the stored digit bytes.
class FrameDecoderNoise : public ::testing::TestWithParam<quint16> {};

TEST_P(FrameDecoderNoise, LeavesStateAndDisplaysAlone) {
    FrameDecoder decoder;
    for (const quint16 b : frame1000)
        decoder.decode(b);
    EXPECT_EQ(decoder.decode(GetParam()), noise);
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

// What counts as interference: noise bytes, and a frame broken after it began; not the middle of
// a frame that reading joined late, nor a frame cut by a reopen of the port.
TEST(FrameDecoder, interferenceIsWhatBreaksAFrameOnTheLine) {
    FrameDecoder decoder;
    EXPECT_EQ(decoder.decode(0x3E), bar(0x3E)); // joined in the middle of a frame
    EXPECT_EQ(decoder.decode(0x48), bar(0x48));
    decoder.decode(0x10);
    EXPECT_EQ(decoder.decode(0x3E), broken(0x3E)); // digit 2 lost on the line
    decoder.decode(0x10);
    decoder.lineReopened();
    EXPECT_EQ(decoder.decode(0x11), bar(0x11));    // the frame before the reopen is simply gone
    EXPECT_EQ(decoder.decode(0x10), broken(0x10)); // a frame cut short on the line
    EXPECT_EQ(decoder.decode(0x05), noise);
    EXPECT_EQ(decoder.currentTemp(), 0);
}

// With nothing new on the line the last byte is decoded again: the displays stay as they are
// and the frame being assembled goes on with the next new byte.
TEST(FrameDecoder, aByteDecodedAgainLeavesTheFrameBeingAssembledAlone) {
    FrameDecoder decoder;
    decoder.decode(0x10);
    decoder.decode(0x23);
    EXPECT_EQ(decoder.decode(0x23, false), bar(0x23));
    EXPECT_EQ(decoder.decode(0x23, false), bar(0x23));
    decoder.decode(0x3E);
    EXPECT_EQ(decoder.decode(0x48), barAndValue(0x48));
    EXPECT_EQ(decoder.decode(0x48, false), bar(0x48));
    EXPECT_EQ(decoder.currentTemp(), 1000);
    EXPECT_EQ(decoder.decode(0x00, false), nothing);
}

} // namespace
} // namespace vezha
