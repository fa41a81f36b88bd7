#pragma once

#include "FakeClock.h"
#include "RecordingCore.h"
#include "ScriptedPrompts.h"
#include "SerialDeviceFactory.h"
#include "TestLocale.h"
#include "Ticker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <chrono>
#include <memory>

// A recording session on its real parts, with a scripted clock and scripted answers, for tests
// that drive it through faults of the disk or of the files it reads. Reading's timers tick only
// when the test runs the clock, and the device is never opened unless they do.
struct SessionRig {
    FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0))};
    ScriptedPrompts prompts;
    std::unique_ptr<vezha::SerialDevice> device = vezha::makeSerialDevice();
    vezha::RecordingCore core{{clock, prompts, *device, testLocale(), QProcessEnvironment()}};
    vezha::DateSeparatorRule& rule = core.separatorRule;
    const vezha::TextFormats& formats = core.formats;
    vezha::ReadingLoop& loop = core.loop;
    vezha::FrameDecoder& decoder = core.loop.decoder();
    vezha::Readings& readings = core.readings;
    vezha::DisplayList& display = core.display;
    vezha::GraphSeries& graph = core.graph;
    vezha::RecordingSession& session = core.session;

    // Sets up a session under `base` (the save dialog answers it) and starts reading.
    bool start(const QString& base) {
        prompts.saveAnswers.enqueue(base);
        session.dataPressed();
        return session.baseName() == base;
    }
    // One timed reading of `value`, `after` the previous one.
    void tick(qint32 value, std::chrono::milliseconds after = std::chrono::seconds(1)) {
        clock.advance(after);
        decoder.CurrentTemp = value;
        session.recordSample();
    }
    int errors() const { return prompts.count(QStringLiteral("error:")); }
    // Opens `path` through the open dialog and waits until it is shown, however it is read.
    void open(const QString& path) {
        prompts.openAnswers.enqueue(path);
        session.openDataFile();
        waitForOpening();
    }
    bool waitForOpening(std::chrono::seconds most = std::chrono::seconds(60)) {
        QDeadlineTimer deadline(most);
        while (session.isOpening() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return !session.isOpening();
    }

    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static bool writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
    }
};
