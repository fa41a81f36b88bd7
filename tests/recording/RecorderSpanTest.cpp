// The end of a recording "for" a span, on a scripted clock: the span's end and the reading due at
// it fall on the same instant; a span far longer than a timer holds. The pyrometer is a real
// pseudo-terminal.
#include "DateSeparatorRule.h"
#include "FakeClock.h"
#include "LocaleFormats.h"
#include "PseudoTerminal.h"
#include "ReadingLoop.h"
#include "RecordOptions.h"
#include "Recorder.h"
#include "SerialDevice.h"
#include "SerialDeviceFactory.h"
#include "StatusOutput.h"
#include "TempDir.h"
#include "TextFormats.h"
#include "Ticker.h"

#include <QBuffer>
#include <QThread>
#include <gtest/gtest.h>

namespace vezha {
namespace {

using namespace std::chrono_literals;

TEST(RecorderSpan, theReadingDueAtTheEndOfTheSpanIsRecordedWhenTheSpanEndsFirst) {
    PseudoTerminal pty;
    ASSERT_FALSE(pty.slavePath().isEmpty());
    TempDir dir;
    FakeClock clock;
    DateSeparatorRule rule;
    rule.activate();
    const TextFormats formats(LocaleFormats{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule);
    RecordOptions options;
    options.device = pty.slavePath();
    options.interval = 1s;
    options.running = 10s;
    options.baseName = dir.file("night");
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    StatusOutput status(out, StatusOutput::Mode::Lines);
    const auto device = makeSerialDevice();

    Recorder recorder({options, formats, clock, *device, status, QProcessEnvironment()});
    std::optional<int> exitCode;
    QObject::connect(&recorder, &Recorder::finished, [&](int code) { exitCode = code; });
    ASSERT_FALSE(recorder.start().has_value());
    clock.runFor(12s, [&] {
        ASSERT_TRUE(pty.write({0x10, 0x23, 0x3E, 0x48})); // 1000
        QThread::usleep(300);                             // for the terminal to pass the bytes on
    });

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(recorder.written(), 10) << out.data().toStdString();
    EXPECT_TRUE(out.data().contains(QStringLiteral("минув заданий час").toUtf8()));
}

// Fifty days, more than Qt's timers hold in milliseconds (about 24.8 days): the recording ends
// when the reading due at the span's end is written, not a moment before, and has every reading
// due within it. Only the schedule runs: polls of the port every 15 ms for fifty days would take
// the test hours, and until polls are reported every reading is taken as read.
TEST(RecorderSpan, aSpanOfFiftyDaysEndsWithTheReadingDueAtItsEnd) {
    PseudoTerminal pty;
    ASSERT_FALSE(pty.slavePath().isEmpty());
    TempDir dir;
    FakeClock clock;
    DateSeparatorRule rule;
    rule.activate();
    const TextFormats formats(LocaleFormats{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule);
    RecordOptions options;
    options.device = pty.slavePath();
    options.interval = 50min;
    options.running = std::chrono::hours(24 * 50);
    options.baseName = dir.file("long");
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    StatusOutput status(out, StatusOutput::Mode::Lines);
    const auto device = makeSerialDevice();

    Recorder recorder({options, formats, clock, *device, status, QProcessEnvironment()});
    std::optional<int> exitCode;
    QObject::connect(&recorder, &Recorder::finished, [&](int code) { exitCode = code; });
    ASSERT_FALSE(recorder.start().has_value());
    recorder.loop().Timer1.stop();
    recorder.loop().Timer2.stop();

    clock.runFor(*options.running - 1s);
    EXPECT_FALSE(exitCode.has_value()) << out.data().toStdString();
    EXPECT_EQ(recorder.written(), 24 * 50 * 60 / 50 - 1);
    clock.runFor(2s);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(recorder.written(), 24 * 50 * 60 / 50);
    EXPECT_TRUE(out.data().contains(QStringLiteral("минув заданий час").toUtf8()));
}

// The system's ticker, whose QTimer holds an int of milliseconds, refuses what it cannot hold
// rather than wrapping it round to a short interval, and keeps the one it had.
TEST(RecorderSpan, theSystemTickerRefusesAnIntervalItCannotHold) {
    const SystemClock clock;
    QObject owner;
    Ticker& ticker = *clock.makeTicker(&owner);
    ASSERT_TRUE(ticker.setInterval(Ticker::longest));
    EXPECT_EQ(ticker.intervalAsDuration(), Ticker::longest);
    ASSERT_TRUE(ticker.setInterval(5s));
    for (const std::chrono::milliseconds refused :
         {Ticker::longest + 1ms, std::chrono::milliseconds(std::chrono::hours(24 * 50)),
          std::chrono::milliseconds(-1)}) {
        EXPECT_FALSE(ticker.setInterval(refused)) << refused.count();
        EXPECT_EQ(ticker.intervalAsDuration(), 5s);
    }
}

} // namespace
} // namespace vezha
