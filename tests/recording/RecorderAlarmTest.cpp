// The alarms of a spell in vezha-record, on a scripted clock with a real pseudo-terminal for the
// pyrometer and a real program for --on-alarm: each raised the very second its time is up.
#include "DateSeparatorRule.h"
#include "FakeClock.h"
#include "LocaleFormats.h"
#include "PseudoTerminal.h"
#include "PyrometerFrame.h"
#include "QtPrinters.h"
#include "RecordOptions.h"
#include "Recorder.h"
#include "SerialDevice.h"
#include "SerialDeviceFactory.h"
#include "StatusOutput.h"
#include "TempDir.h"
#include "TextFormats.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace vezha {
namespace {

using namespace std::chrono_literals;

// 1000 until 10:00:05.5, silence until 10:00:10.5, 65535 until 10:00:13.5, then 1000: the frame
// written after a poll is read at the next, 15 ms later. Silent for 3 s from the last frame,
// nothing in sight for 2 s from the first 65535.
TEST(RecorderAlarm, silenceAndNothingInSightRunTheProgramAtTheSecondTheirTimeIsUp) {
    PseudoTerminal pty;
    ASSERT_FALSE(pty.slavePath().isEmpty());
    TempDir dir;
    const QString runs = dir.file("runs.txt");
    const QString program = dir.file("alarm.sh");
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$VEZHA_ALARM|$VEZHA_VALUE|$VEZHA_TIME\" >> '" +
                     runs.toUtf8() + "'\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    FakeClock clock;
    DateSeparatorRule rule;
    rule.activate();
    const TextFormats formats(LocaleFormats{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule);
    RecordOptions options;
    options.device = pty.slavePath();
    options.baseName = dir.file("night");
    options.alarmLimits.silentAfter = 3s;
    options.alarmLimits.noTargetAfter = 2s;
    options.onAlarm = program;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    StatusOutput status(out, StatusOutput::Mode::Lines);
    const auto device = makeSerialDevice();
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    Recorder recorder({options, formats, clock, *device, status, environment});
    ASSERT_FALSE(recorder.start().has_value());

    const auto runLines = [&] {
        QFile file(runs);
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    };
    // The program runs in real time, one at a time: each run is waited for before the clock
    // goes on, so that none is left waiting behind another.
    const auto ranTimes = [&](qsizetype n) {
        QElapsedTimer waited;
        waited.start();
        while (runLines().size() < n && waited.elapsed() < 30'000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        // And for the recorder to see it end.
        for (int i = 0; i < 30; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        return runLines().size();
    };
    const auto play = [&](std::optional<int> value, std::chrono::milliseconds span) {
        clock.runFor(span, [&] {
            if (value) {
                ASSERT_TRUE(pty.write(pyrometerFrame(*value)));
            }
            QThread::usleep(300); // for the terminal to pass the bytes on
        });
    };

    // Each change half a second from a whole one, whichever poll reads a frame first.
    play(1000, 5500ms);
    play(std::nullopt, 3500ms); // silent from 10:00:05.5
    EXPECT_EQ(ranTimes(1), 1) << out.data().toStdString();
    play(std::nullopt, 1500ms);
    play(65535, 1s); // from 10:00:10.5
    EXPECT_EQ(ranTimes(2), 2) << out.data().toStdString();
    play(65535, 2s);
    EXPECT_EQ(ranTimes(3), 3) << out.data().toStdString();
    play(1000, 1s); // from 10:00:13.5
    EXPECT_EQ(ranTimes(4), 4) << out.data().toStdString();
    recorder.stop(QStringLiteral("тест"));

    EXPECT_EQ(
        runLines(),
        (QStringList{"silent|1000|2026-12-15T10:00:08", "normal|65535|2026-12-15T10:00:10",
                     "no-target|65535|2026-12-15T10:00:12", "normal|1000|2026-12-15T10:00:13"}));
    const QString journal = QString::fromUtf8(out.data());
    for (const char* line :
         {"15.12.2026 10:00:08  Пірометр мовчить понад 3 с, останній показ: 1000",
          "15.12.2026 10:00:10  Пірометр знову надсилає покази: 65535",
          "15.12.2026 10:00:12  Нічого в полі зору понад 2 с",
          "15.12.2026 10:00:13  Пірометр знову бачить температуру: 1000 °C"})
        EXPECT_TRUE(journal.contains(QString::fromUtf8(line))) << line << '\n'
                                                               << journal.toStdString();
}

} // namespace
} // namespace vezha
