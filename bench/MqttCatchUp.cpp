/*
 * Measures how long vezha-record takes to publish a backlog of 100,000 recorded readings to a
 * local Mosquitto broker. writeSession builds the log and data files in memory and writes each at
 * once. An empty outbox state saved beside them means none of the readings counts as acknowledged.
 * A broker is started on a loopback port from a generated config, then the recorder continues the
 * session with MQTT. The outbox state file is polled every 50 ms until its record count reaches
 * the total, the recorder stops, or ten minutes pass; both processes are terminated before the
 * figure is printed.
 */
#include "MqttCatchUp.h"

#include "Cp1251Codec.h"
#include "OutboxState.h"
#include "RecordLines.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kReadings = 100'000;
const QDate kFirstDay(2026, 9, 1);
const QString kMosquitto = QStringLiteral("/usr/sbin/mosquitto");
const QString kTopic = QStringLiteral("bench/catch-up");

// Both files as vezha-record writes them under Ukrainian settings.
bool writeSession(const QString& base) {
    QFile log(base + QStringLiteral(".txt"));
    QFile data(base + QStringLiteral(".grf"));
    if (!log.open(QIODevice::WriteOnly) || !data.open(QIODevice::WriteOnly))
        return false;
    // The first day's header and headings are written up front, so the loop adds a header only at
    // later midnights: 100,000 readings fill the first day's 86,400 seconds and 13,600 of the
    // next.
    QByteArray logBytes = "----- 01.09.26 -----\r\n" +
                          vezha::Cp1251Codec::encode(vezha::RecordLines::logHeading1()) + "\r\n" +
                          vezha::Cp1251Codec::encode(vezha::RecordLines::logHeading2()) + "\r\n";
    QByteArray dataBytes;
    char line[64];
    for (int i = 0; i < kReadings; ++i) {
        const int second = i % 86'400;
        const QDate day = kFirstDay.addDays(i / 86'400);
        char date[16];
        std::snprintf(date, sizeof date, "%02d.%02d.%02d", day.day(), day.month(),
                      day.year() % 100);
        if (second == 0 && i > 0)
            logBytes += QByteArray("----- ") + date + " -----\r\n";
        const int value = 500 + i % 1500;
        int n = std::snprintf(line, sizeof line, "%02d:%02d:%02d   -   %d\r\n", second / 3600,
                              second / 60 % 60, second % 60, value);
        logBytes.append(line, n);
        n = std::snprintf(line, sizeof line, "%s\r\n%02d:%02d:%02d\r\n%d\r\n", date, second / 3600,
                          second / 60 % 60, second % 60, value);
        dataBytes.append(line, n);
    }
    return log.write(logBytes) == logBytes.size() && data.write(dataBytes) == dataBytes.size();
}

// Waits by running a nested event loop, so queued events and process signals are still handled
// during the pause.
void wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

bool mqttCatchUp(const QString& folder, const QString& pyrometer) {
#ifndef VEZHA_HAVE_MQTT
    Q_UNUSED(folder);
    Q_UNUSED(pyrometer);
    std::fprintf(stderr, "vezha-record is built without MQTT: no mqtt_catchup_100k_s\n");
    // A build without MQTT yields no figure, and this is not counted as a failure.
    return true;
#else
    if (!QFileInfo(kMosquitto).isExecutable()) {
        std::fprintf(stderr, "mosquitto is not installed: no mqtt_catchup_100k_s\n");
        return true;
    }
    const QString base = QDir(folder).filePath(QStringLiteral("catch-up"));
    // Afresh each time: the broker has acknowledged none of it.
    if (!writeSession(base) ||
        vezha::OutboxState{}.save(vezha::OutboxState::fileName(base)).has_value()) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(base));
        return false;
    }

    // The port varies with the process id over 19,000 to 38,999; pid 123,456 gives 19,000 + 3,456
    // = 22,456.
    const int port = 19000 + int(QCoreApplication::applicationPid() % 20000);
    QFile config(QDir(folder).filePath(QStringLiteral("mosquitto.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(
        QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\n").arg(port).toUtf8());
    config.close();
    QProcess broker;
    broker.setStandardOutputFile(QProcess::nullDevice());
    broker.setStandardErrorFile(QProcess::nullDevice());
    broker.start(kMosquitto, {QStringLiteral("-c"), config.fileName()});
    if (!broker.waitForStarted())
        return false;
    wait(500); // listening

    QProcess recorder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_TIME"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("uk_UA.UTF-8")); // the files' own settings
    recorder.setProcessEnvironment(env);
    // Merged channels let the failure message below show both of the recorder's outputs.
    recorder.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    // Timing starts before the recorder is launched, so the figure includes its startup.
    timer.start();
    recorder.start(QStringLiteral(VEZHA_RECORD_PATH),
                   {QStringLiteral("--device"), pyrometer, QStringLiteral("--continue"),
                    QStringLiteral("--mqtt"),
                    QStringLiteral("mqtt://127.0.0.1:%1/%2").arg(port).arg(kTopic), base});
    // Until the broker has acknowledged the last of them, as the recorder notes it beside the
    // session (at most a second late).
    bool arrived = false;
    // Stops on the first of three ends: all readings acknowledged, ten minutes passed, or the
    // recorder exited on its own.
    while (!arrived && timer.elapsed() < 600'000 && recorder.state() != QProcess::NotRunning) {
        wait(50);
        const auto state = vezha::OutboxState::load(vezha::OutboxState::fileName(base));
        arrived = state && state->record >= kReadings;
    }
    // The time is taken before shutdown, so terminating the two processes is not counted.
    const double seconds = timer.nsecsElapsed() / 1e9;
    recorder.terminate();
    recorder.waitForFinished(20'000);
    broker.terminate();
    broker.waitForFinished(5000);
    if (!arrived) {
        std::fprintf(stderr, "the broker did not acknowledge them all: %s\n",
                     recorder.readAll().constData());
        return false;
    }
    std::printf("mqtt_catchup_100k_s: %.4g s\n", seconds);
    std::fflush(stdout);
    return true;
#endif
}
