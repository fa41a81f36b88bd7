#include "SerialPortCycle.h"
#include "PortErrorText.h"
#include "PosixSerialDevice.h"
#include "QSerialPortDevice.h"

#include "PseudoTerminal.h"
#include "PyrometerSimulator.h"
#include "QtPrinters.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace vezha {
namespace {

using namespace std::chrono_literals;

// Both devices read the same real ports: QSerialPort's (the Windows one, also usable here) and
// the one on the terminal interface that Linux builds read with.
struct DeviceKind {
    enum Kind { QSerialPort, Posix } kind;
    std::function<std::unique_ptr<SerialDevice>()> make;
};
const DeviceKind deviceKinds[] = {
    {DeviceKind::QSerialPort, [] { return std::make_unique<QSerialPortDevice>(); }},
    {DeviceKind::Posix, [] { return std::make_unique<PosixSerialDevice>(); }},
};
std::string kindName(const ::testing::TestParamInfo<DeviceKind>& info) {
    return info.param.kind == DeviceKind::QSerialPort ? "QSerialPort" : "Posix";
}
void PrintTo(const DeviceKind& device, std::ostream* out) {
    *out << (device.kind == DeviceKind::QSerialPort ? "QSerialPort" : "Posix");
}

// COM1 is a fresh pseudo-terminal, COM5 a device that does not exist.
QProcessEnvironment portsFor(const PseudoTerminal& pty) {
    QProcessEnvironment env;
    env.insert("VEZHA_COM1", pty.slavePath());
    env.insert("VEZHA_COM5", "/nonexistent");
    return env;
}

class SerialPortCycleTest : public ::testing::TestWithParam<DeviceKind> {
protected:
    void SetUp() override { ASSERT_TRUE(pty.isValid()); }

    // Polls until a value is shown or the bound runs out; returns the bar positions shown, with
    // the repeats of a re-decoded byte left out.
    std::vector<int> pollUntilValue(int maxPolls = 200) {
        std::vector<int> bars;
        for (int i = 0; i < maxPolls; ++i) {
            const auto effect = cycle.poll();
            if (effect.barChanged && (bars.empty() || bars.back() != effect.barPosition))
                bars.push_back(effect.barPosition);
            if (effect.valueChanged)
                break;
        }
        return bars;
    }

    PseudoTerminal pty;
    QProcessEnvironment env = portsFor(pty);
    std::unique_ptr<SerialDevice> device = GetParam().make();
    FrameDecoder decoder;
    SerialPortCycle cycle{*device, decoder, env};
};

INSTANTIATE_TEST_SUITE_P(Devices, SerialPortCycleTest, ::testing::ValuesIn(deviceKinds), kindName);

TEST_P(SerialPortCycleTest, BytesFromTheDeviceBecomeTheValue) {
    ASSERT_EQ(cycle.reopen("COM1"), std::nullopt);
    ASSERT_TRUE(pty.write({0x10, 0x23, 0x3E, 0x48}));

    EXPECT_EQ(pollUntilValue(), (std::vector<int>{0x10, 0x23, 0x3E, 0x48}));
    EXPECT_EQ(decoder.currentTemp(), 1000);
    EXPECT_EQ(cycle.readBuf(), 0x48);
}

TEST_P(SerialPortCycleTest, SilentDeviceDecodesLastByteAgainWithoutBlocking) {
    ASSERT_EQ(cycle.reopen("COM1"), std::nullopt);
    ASSERT_TRUE(pty.write({0x1F, 0x2F, 0x3F, 0x4F}));
    pollUntilValue();
    ASSERT_EQ(decoder.currentTemp(), 65535);

    ASSERT_TRUE(pty.write({0x11, 0x22}));
    pollUntilValue(2);
    ASSERT_EQ(cycle.readBuf(), 0x22);
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto effect = cycle.poll();
        // The poll runs on the window's thread every 15 ms; it must not wait for data.
        EXPECT_LT(timer.elapsed(), 50);
        EXPECT_EQ(effect, (FrameDecoder::Effect{true, 0x22, false}));
    }
    EXPECT_EQ(cycle.readBuf(), 0x22);
    EXPECT_EQ(decoder.currentTemp(), 65535);
}

// Only a digit-4 byte read now is news that the device still sends: the same byte decoded again
// from the buffer, or another digit, is not.
TEST_P(SerialPortCycleTest, OnlyAFrameReadNowCountsAsNew) {
    ASSERT_EQ(cycle.reopen("COM1"), std::nullopt);
    ASSERT_TRUE(pty.write({0x11, 0x22, 0x33, 0x44}));
    std::vector<bool> newFrames;
    for (int i = 0; i < 200 && decoder.currentTemp() != 0x1234; ++i)
        newFrames.push_back(cycle.poll().newFrame);
    ASSERT_EQ(decoder.currentTemp(), 0x1234);
    EXPECT_TRUE(newFrames.back());
    EXPECT_EQ(std::count(newFrames.begin(), newFrames.end(), true), 1);

    const auto again = cycle.poll();  // nothing more was sent
    EXPECT_FALSE(again.valueChanged); // the same byte decoded again assembles nothing anew
    EXPECT_FALSE(again.newFrame);

    ASSERT_EQ(cycle.reopen("COM1"), std::nullopt);
    ASSERT_TRUE(pty.write({0x15}));
    bool sawDigit = false;
    for (int i = 0; i < 200 && !sawDigit; ++i) {
        const auto effect = cycle.poll();
        EXPECT_FALSE(effect.newFrame);
        sawDigit = cycle.readBuf() == 0x15;
    }
    EXPECT_TRUE(sawDigit);
}

TEST_P(SerialPortCycleTest, ReopenDiscardsWhatArrivedBefore) {
    ASSERT_EQ(cycle.reopen("COM1"), std::nullopt);
    ASSERT_TRUE(pty.write({0x11, 0x21, 0x31, 0x41})); // 4369, never read
    ASSERT_EQ(cycle.reopen("COM1"), std::nullopt);
    ASSERT_TRUE(pty.write({0x10, 0x20, 0x30, 0x42}));

    EXPECT_EQ(pollUntilValue(), (std::vector<int>{0x10, 0x20, 0x30, 0x42}));
    EXPECT_EQ(decoder.currentTemp(), 2);
}

TEST_P(SerialPortCycleTest, PollBeforeAnyOpenDecodesTheOldBuffer) {
    EXPECT_EQ(cycle.poll(), FrameDecoder::Effect{});
    EXPECT_EQ(cycle.readBuf(), 0);
}

TEST_P(SerialPortCycleTest, MissingDeviceFailsNamingItsPath) {
    ASSERT_EQ(cycle.reopen("COM1"), std::nullopt);
    ASSERT_TRUE(pty.write({0x10, 0x20, 0x30, 0x47}));
    pollUntilValue();

    const auto failure = cycle.reopen("COM5");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->devicePath, "/nonexistent");
    EXPECT_FALSE(failure->reason.isEmpty());
    EXPECT_FALSE(failure->permissionDenied);
    EXPECT_FALSE(failure->busy);
    // The port opened before is closed, and a poll after the failure keeps the last byte.
    EXPECT_FALSE(device->isOpen());
    EXPECT_EQ(cycle.poll(), (FrameDecoder::Effect{true, 0x47, false, false}));
    EXPECT_EQ(decoder.currentTemp(), 7);

    EXPECT_EQ(PortErrorText::message("COM5"), QStringLiteral("Помилка відкриття порту COM5"));
    EXPECT_TRUE(PortErrorText::details(*failure).contains("/nonexistent"));
    // The reason in Ukrainian, whichever device worded it.
    const QString reason = PortErrorText::details(*failure).section('\n', 1, 1);
    EXPECT_TRUE(reason.startsWith(QStringLiteral("Причина: ")));
    EXPECT_FALSE(reason.contains(QRegularExpression("[A-Za-z]"))) << reason.toStdString();
}

TEST_P(SerialPortCycleTest, PortHeldByAnotherReaderIsBusy) {
    for (const DeviceKind& holder : deviceKinds) {
        SCOPED_TRACE(holder.kind == DeviceKind::QSerialPort ? "held through QSerialPort"
                                                            : "held through the terminal");
        // QSerialPort finds a holder by its own lock files and by the terminal's exclusive mode;
        // root passes the latter, so as root it cannot see a holder that leaves no lock file.
        if (GetParam().kind == DeviceKind::QSerialPort && holder.kind == DeviceKind::Posix &&
            ::geteuid() == 0)
            continue;
        const auto other = holder.make();
        ASSERT_EQ(other->open(pty.slavePath()), std::nullopt);

        const auto failure = cycle.reopen("COM1");
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->devicePath, pty.slavePath());
        EXPECT_TRUE(failure->busy);
        EXPECT_FALSE(failure->permissionDenied);
        EXPECT_TRUE(PortErrorText::details(*failure).contains(QStringLiteral("зайнятий")));

        // The failed attempt must not disturb the holder.
        ASSERT_TRUE(pty.write({0x4C}));
        std::optional<quint8> byte;
        for (int i = 0; i < 200 && !byte; ++i)
            byte = other->readByte();
        EXPECT_EQ(byte, quint8(0x4C));

        // Once the holder lets go, the port opens again.
        other->close();
        EXPECT_EQ(cycle.reopen("COM1"), std::nullopt);
        device->close();
    }
}

// A line that another program left with line editing, echo, signals and character translation
// on must still deliver every byte of a frame as sent.
TEST_P(SerialPortCycleTest, BytesArriveUnchangedOnALineLeftInCookedMode) {
    const int slave = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios cooked{};
    ASSERT_EQ(::tcgetattr(slave, &cooked), 0);
    cooked.c_iflag |= ICRNL | INLCR | IXON | ISTRIP;
    cooked.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &cooked), 0);
    ::close(slave);

    ASSERT_EQ(cycle.reopen("COM1"), std::nullopt);
    const std::vector<quint8> sent{0x0D, 0x11, 0x13, 0x03, 0xC8, 0x0A, 0x7F};
    ASSERT_TRUE(pty.write(QByteArray(reinterpret_cast<const char*>(sent.data()), sent.size())));
    std::vector<quint8> received;
    for (int i = 0; i < 200 && received.size() < sent.size(); ++i)
        if (const auto byte = device->readByte())
            received.push_back(*byte);
    EXPECT_EQ(received, sent);
}

TEST(PortErrorText, PermissionHintNamesTheDialoutGroup) {
    const OpenFailure failure{"/dev/ttyS0", "Permission denied", true, false};
    const QString details = PortErrorText::details(failure);
    EXPECT_TRUE(details.contains("/dev/ttyS0"));
    EXPECT_TRUE(details.contains(QStringLiteral("Причина: немає доступу")));
    EXPECT_TRUE(details.contains("sudo usermod -aG dialout $USER"));
    EXPECT_FALSE(details.contains(QStringLiteral("зайнятий")));
}

// The window runs both ticks from its timers: reopen every 100 ms, poll every 15 ms, while the
// simulator keeps streaming into the other side of the pseudo-terminal.
class SerialPortCycleWithSimulator : public ::testing::TestWithParam<DeviceKind> {};

TEST_P(SerialPortCycleWithSimulator, TimedTicksReadFramesAcrossReopens) {
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    QProcessEnvironment env;
    env.insert("VEZHA_COM2", sim.devicePath());
    const auto device = GetParam().make();
    FrameDecoder decoder;
    SerialPortCycle cycle{*device, decoder, env};

    int reopens = 0, failures = 0, values = 0, wrongValues = 0;
    QEventLoop loop;
    QTimer reopenTimer, pollTimer;
    reopenTimer.setInterval(100ms);
    pollTimer.setInterval(15ms);
    QObject::connect(&reopenTimer, &QTimer::timeout, [&] {
        ++reopens;
        if (cycle.reopen("COM2"))
            ++failures;
    });
    QObject::connect(&pollTimer, &QTimer::timeout, [&] {
        if (!cycle.poll().valueChanged)
            return;
        // The first open may land inside a frame whose earlier digits nobody has seen yet.
        if (decoder.Nibble1 == 0 || decoder.Nibble2 == 0 || decoder.Nibble3 == 0)
            return;
        if (decoder.currentTemp() == 1000)
            ++values;
        else
            ++wrongValues;
    });
    // Runs until enough reopens and values were seen; a loaded machine only makes it slower.
    QTimer enough;
    enough.setInterval(20ms);
    QObject::connect(&enough, &QTimer::timeout, [&] {
        if (reopens >= 5 && values >= 5)
            loop.quit();
    });
    pollTimer.start();
    reopenTimer.start();
    enough.start();
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    loop.exec();

    EXPECT_GE(reopens, 5);
    EXPECT_EQ(failures, 0);
    EXPECT_GE(values, 5);
    EXPECT_EQ(wrongValues, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, SerialPortCycleWithSimulator, ::testing::ValuesIn(deviceKinds),
                         kindName);

} // namespace
} // namespace vezha
