/*
 * Starts the simulator program at VEZHA_SIM_PATH, which reports a device path and streams
 * pyrometer frames into it. The tests read that device through QSerialPortDevice and check three
 * things: the raw frames, the values FrameDecoder builds from them, and the noise bytes. Other
 * tests run the program directly with QProcess to check the --seconds exit and the usage errors.
 */
#include "FrameDecoder.h"
#include "QSerialPortDevice.h"

#include "PyrometerSimulator.h"
#include "QtPrinters.h"

#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include <vector>

namespace vezha {
namespace {

// The first `count` bytes the simulator sends, read through the program's own device; fewer only
// if they have not all come within ten seconds. A count, not a time: a busy machine slows the
// simulator down, not what it sends.
QByteArray readBytes(const QString& devicePath, qsizetype count) {
    QSerialPortDevice device;
    // A non-empty result from open means failure; the empty array returned then makes the callers'
    // size and start checks fail.
    if (device.open(devicePath))
        return {};
    QByteArray bytes;
    QElapsedTimer timer;
    timer.start();
    // Polls readByte without blocking until enough bytes have come or ten seconds have passed.
    while (bytes.size() < count && timer.elapsed() < 10'000) {
        if (const auto byte = device.readByte())
            bytes.append(static_cast<char>(*byte));
    }
    return bytes;
}

TEST(PyrometerSimulator, StreamsFramesOfAConstantValue) {
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    EXPECT_TRUE(sim.devicePath().startsWith("/dev/"));

    QByteArray bytes = readBytes(sim.devicePath(), 120);
    // Frames start with a byte whose high nibble is 1; bytes before the first one belong to a
    // frame already under way.
    const qsizetype start = bytes.indexOf('\x10');
    ASSERT_GE(start, 0);
    // Cutting here lines the 4-byte steps below up with frame boundaries.
    bytes = bytes.mid(start);
    // About a byte a millisecond with a short gap per frame: well over three frames.
    ASSERT_GE(bytes.size(), 12);
    const QByteArray frame("\x10\x23\x3E\x48", 4);
    // Only whole frames are compared; a partial frame at the end is left out.
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4)
        EXPECT_EQ(bytes.mid(i, 4), frame) << "at byte " << i;
}

// low and high bound every decoded value, both inclusive; name becomes the instance's test name.
struct StreamCase {
    const char* name;
    QStringList arguments;
    qint32 low, high;
};

class PyrometerSimulatorStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(PyrometerSimulatorStream, DecodesToValuesInRange) {
    const StreamCase& c = GetParam();
    PyrometerSimulator sim(VEZHA_SIM_PATH, c.arguments);
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();

    // Reading starts anywhere in a frame; values count from the first whole one.
    QByteArray bytes = readBytes(sim.devicePath(), 160);
    // The first byte of a frame is 0x10 with the value's top hex digit. For 4660 (0x1234) the
    // search is for 0x11, for 65535 it is 0x1F, and for 390 to 450 the top digit is 0, so it is
    // 0x10.
    const qsizetype start = bytes.indexOf(char(0x10 | (c.low >> 12)));
    ASSERT_GE(start, 0);
    FrameDecoder decoder;
    int values = 0;
    for (const char byte : bytes.mid(start)) {
        // Only bytes that complete a new value are checked; digits in between and noise are
        // skipped.
        if (!decoder.decode(quint8(byte)).valueChanged)
            continue;
        ++values;
        EXPECT_GE(decoder.currentTemp(), c.low);
        EXPECT_LE(decoder.currentTemp(), c.high);
    }
    // 160 bytes must give at least ten whole values, so a stream cut short or mostly lost fails
    // here.
    EXPECT_GE(values, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, PyrometerSimulatorStream,
    ::testing::Values(
        StreamCase{"NoiseDoesNotCorruptValues", {"--value", "4660", "--noise"}, 4660, 4660},
        StreamCase{"FullScale", {"--value", "65535"}, 65535, 65535},
        // The furnace cycle starts cold.
        StreamCase{"HeatProfile", {"--profile", "heat", "--noise"}, 390, 450}),
    [](const auto& info) { return std::string(info.param.name); });

// With the value 0, every frame byte is 0x10, 0x20, 0x30 or 0x40, so any other byte read is noise.
// Noise must fall below 0x10 or at 0x50 and above, outside every digit class.
TEST(PyrometerSimulator, NoiseBytesLieOutsideTheDigitClasses) {
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "0", "--noise"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    int noise = 0;
    for (const char c : readBytes(sim.devicePath(), 160)) {
        const quint8 byte = quint8(c);
        if (byte == 0x10 || byte == 0x20 || byte == 0x30 || byte == 0x40)
            continue;
        EXPECT_TRUE(byte < 0x10 || byte >= 0x50) << int(byte);
        ++noise;
    }
    // Requires that --noise actually put some noise into the stream.
    EXPECT_GT(noise, 0);
}

TEST(PyrometerSimulator, StopsAfterGivenSeconds) {
    QProcess process;
    // With --pty the program prints the device path on stdout; 0.2 s of sending must end well
    // within the 3 s wait.
    process.start(VEZHA_SIM_PATH, {"--pty", "--value", "1", "--seconds", "0.2"});
    ASSERT_TRUE(process.waitForFinished(3000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().startsWith("/dev/"));
}

struct BadArguments {
    const char* name;
    QStringList arguments;
};

class PyrometerSimulatorBadArguments : public ::testing::TestWithParam<BadArguments> {};

TEST_P(PyrometerSimulatorBadArguments, ExitWithUsageError) {
    QProcess process;
    process.start(VEZHA_SIM_PATH, GetParam().arguments);
    ASSERT_TRUE(process.waitForFinished(3000));
    // Exit code 2 marks a usage error, as opposed to a crash or a normal end.
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_FALSE(process.readAllStandardError().isEmpty());
    // Nothing on stdout: a caller waiting for a device path must not take the message for one.
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, PyrometerSimulatorBadArguments,
    ::testing::Values(
        BadArguments{"Nothing", {}}, BadArguments{"NoValue", {"--pty"}},
        BadArguments{"NoOutput", {"--value", "1000"}},
        BadArguments{"ValueTooLarge", {"--pty", "--value", "65536"}},
        BadArguments{"ValueNegative", {"--pty", "--value", "-1"}},
        BadArguments{"ValueNotANumber", {"--pty", "--value", "12x"}},
        BadArguments{"ValueMissing", {"--pty", "--value"}},
        BadArguments{"UnknownProfile", {"--pty", "--profile", "cold"}},
        BadArguments{"TwoOutputs", {"--pty", "--device", "/dev/null", "--value", "1"}},
        BadArguments{"ValueAndProfile", {"--pty", "--value", "1", "--profile", "heat"}},
        BadArguments{"ZeroSeconds", {"--pty", "--value", "1", "--seconds", "0"}},
        BadArguments{"UnknownOption", {"--frobnicate"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vezha
