// The end of a recording "for" a span, on a scripted clock: the span's end and the reading due at
// it fall on the same instant, and the span's timer is ticked first. The pyrometer is a real
// pseudo-terminal fed a frame after every tick.
#include "DateSeparatorRule.h"
#include "FakeClock.h"
#include "LocaleFormats.h"
#include "PseudoTerminal.h"
#include "RecordOptions.h"
#include "Recorder.h"
#include "SerialDevice.h"
#include "SerialDeviceFactory.h"
#include "StatusOutput.h"
#include "TempDir.h"
#include "TextFormats.h"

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

} // namespace
} // namespace vezha
