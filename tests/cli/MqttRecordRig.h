#pragma once

// vezha-record --mqtt against a real Mosquitto broker started by the test, the simulated
// pyrometer on a pseudo-terminal, and real files: what a subscriber receives is compared with
// what the data file holds.
#include "Cp1251TextFile.h"
#include "DateSeparatorRule.h"
#include "LocaleFormats.h"
#include "MosquittoBroker.h"
#include "MqttSubscriber.h"
#include "ReferenceDataFileReader.h"
#include "TempDir.h"
#include "TextFormats.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <csignal>

namespace vezha {

class MqttRecordRig : public ::testing::Test {
protected:
    // The recorder under test: this build's, or the one VEZHA_RECORD_UNDER_TEST names
    // (scripts/tsan runs these tests against its recorder built with ThreadSanitizer).
    static QString program() {
        return qEnvironmentVariable("VEZHA_RECORD_UNDER_TEST", QStringLiteral(VEZHA_RECORD_PATH));
    }

    // The recorder runs in a zone east of UTC, so that the offset in the messages is not zero.
    inline static const QByteArray zone = "Europe/Kyiv";
    inline static const QString topic = QStringLiteral("plant/furnace-3");

    TempDir dir;
    QString base = dir.file("night");
    DateSeparatorRule rule;
    TextFormats formats{LocaleFormats::fromSystem(), rule};
    QProcess recorder;

    void SetUp() override {
        if (!MosquittoBroker::installed())
            GTEST_SKIP() << "mosquitto is not installed (scripts/setup installs it)";
        rule.activate();
    }
    void TearDown() override {
        if (recorder.state() != QProcess::NotRunning) {
            recorder.kill();
            recorder.waitForFinished(10'000);
        }
    }

    void start(const QStringList& arguments, const QString& password = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TZ", zone);
        if (!password.isEmpty())
            env.insert("VEZHA_MQTT_PASSWORD", password);
        recorder.setProcessEnvironment(env);
        recorder.start(program(), arguments);
        ASSERT_TRUE(recorder.waitForStarted(10'000));
    }
    static QString url(const MosquittoBroker& broker) {
        return QStringLiteral("mqtt://127.0.0.1:%1/%2").arg(broker.port()).arg(topic);
    }
    // The exit code, -2 for a crash, -1 when it did not end.
    int stopWith(int signal) {
        if (::kill(pid_t(recorder.processId()), signal) != 0 || !recorder.waitForFinished(20'000))
            return -1;
        return recorder.exitStatus() == QProcess::NormalExit ? recorder.exitCode() : -2;
    }

    QList<DataRecord> records() const {
        QFile f(base + ".grf");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return ReferenceDataFileReader(formats).read(Cp1251TextFile::decode(f.readAll())).records;
    }
    // A record as its message must say it, worked out by Qt from the file's date and time.
    static QString expectedTime(const DataRecord& r) {
        return QDateTime(r.date, r.time, QTimeZone(zone)).toString(Qt::ISODate);
    }
    // "time value session record" of each reading received, in the order received.
    static QStringList readingsAsSent(const MqttSubscriber& subscriber) {
        QStringList readings;
        for (const auto& m : subscriber.on("reading")) {
            const QJsonObject o = QJsonDocument::fromJson(m.payload).object();
            readings << o.value("time").toString() + ' ' +
                            QString::number(o.value("temperature_c").toInt()) + ' ' +
                            o.value("session").toString() + ' ' +
                            QString::number(o.value("record").toInteger());
        }
        return readings;
    }
    static QStringList readingsAsRecorded(const QList<DataRecord>& records) {
        QStringList readings;
        for (qsizetype i = 0; i < records.size(); ++i)
            readings << expectedTime(records[i]) + ' ' + QString::number(records[i].value) +
                            " night " + QString::number(i + 1);
        return readings;
    }
    // What a consumer keeps who drops a reading it already has (same session and record).
    static QStringList withoutRepeats(const QStringList& readings) {
        QStringList kept;
        QSet<QString> seen;
        for (const QString& r : readings) {
            const QString id = r.section(' ', 2);
            if (!seen.contains(id))
                kept << r;
            seen.insert(id);
        }
        return kept;
    }
    // What the recorder printed since the last call; waits a moment for more.
    QString output() {
        recorder.waitForReadyRead(50);
        return QString::fromLocal8Bit(recorder.readAllStandardOutput());
    }
};

} // namespace vezha
