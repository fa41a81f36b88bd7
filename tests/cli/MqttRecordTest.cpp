// vezha-record --mqtt against a real Mosquitto broker started here, the simulated pyrometer on a
// pseudo-terminal, and real files: what the subscriber receives is what the data file holds.
#include "Cp1251TextFile.h"
#include "DateSeparatorRule.h"
#include "LocaleFormats.h"
#include "MosquittoBroker.h"
#include "MqttSubscriber.h"
#include "PyrometerSimulator.h"
#include "QtPrinters.h"
#include "ReferenceDataFileReader.h"
#include "TempDir.h"
#include "TextFormats.h"
#include "WaitUntil.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>

namespace vezha {
namespace {

using namespace std::chrono_literals;

// The recorder runs in a zone east of UTC, so that the offset in the messages is not zero.
const QByteArray zone = "Europe/Kyiv";
const QString topic = QStringLiteral("plant/furnace-3");

class MqttRecordTest : public ::testing::Test {
protected:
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

    // The recorder under test: this build's, or the one VEZHA_RECORD_UNDER_TEST names
    // (scripts/tsan runs these tests against its recorder built with ThreadSanitizer).
    static QString program() {
        return qEnvironmentVariable("VEZHA_RECORD_UNDER_TEST", QStringLiteral(VEZHA_RECORD_PATH));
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
    static QStringList readingsAsSent(const MqttSubscriber& subscriber) {
        QStringList readings;
        for (const auto& m : subscriber.on("reading")) {
            const QJsonObject o = QJsonDocument::fromJson(m.payload).object();
            readings << o.value("time").toString() + ' ' +
                            QString::number(o.value("temperature_c").toInt()) + ' ' +
                            o.value("session").toString();
        }
        return readings;
    }
    static QStringList readingsAsRecorded(const QList<DataRecord>& records) {
        QStringList readings;
        for (const DataRecord& r : records)
            readings << expectedTime(r) + ' ' + QString::number(r.value) + " night";
        return readings;
    }
    // What the recorder printed since the last call; waits a moment for more.
    QString output() {
        recorder.waitForReadyRead(50);
        return QString::fromLocal8Bit(recorder.readAllStandardOutput());
    }
};

TEST_F(MqttRecordTest, everyRecordedReadingArrivesOnceInOrderWithEachStateRetainedAndAWillOnKill) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
    MqttSubscriber subscriber(broker.port(), topic, "test-all");
    ASSERT_TRUE(subscriber.waitUntilSubscribed());
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1234"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();

    start({"--device", sim.devicePath(), "--mqtt", url(broker), base});
    ASSERT_TRUE(waitUntil([&] { return records().size() >= 4; }));
    const QList<DataRecord> recorded = records();
    ASSERT_TRUE(subscriber.waitFor(
        [&](const MqttSubscriber& s) { return s.on("reading").size() >= recorded.size(); }));
    EXPECT_EQ(readingsAsSent(subscriber).mid(0, recorded.size()), readingsAsRecorded(recorded));

    // Whoever subscribes later finds the state and the latest value waiting.
    MqttSubscriber late(broker.port(), topic, "test-late");
    ASSERT_TRUE(late.waitFor([](const MqttSubscriber& s) {
        return !s.on("status").isEmpty() && !s.on("current").isEmpty();
    }));
    EXPECT_EQ(late.on("status").first().payload, "online");
    EXPECT_TRUE(late.on("status").first().retained);
    const auto current = late.on("current").first();
    EXPECT_TRUE(current.retained);
    EXPECT_EQ(QJsonDocument::fromJson(current.payload).object().value("temperature_c").toInt(),
              1234);
    EXPECT_TRUE(late.on("reading").isEmpty()); // readings are not retained
    // About once a second, not once a frame.
    const auto currents = subscriber.on("current").size();
    EXPECT_GE(currents, recorded.size() - 2);
    EXPECT_LE(currents, recorded.size() + 4);

    // The pyrometer falls silent, then its device goes; then the recorder dies.
    const auto statusIs = [&](const QByteArray& state) {
        return subscriber.waitFor([&](const MqttSubscriber& s) {
            return !s.on("status").isEmpty() && s.on("status").last().payload == state;
        });
    };
    ASSERT_EQ(::kill(pid_t(sim.processId()), SIGSTOP), 0);
    EXPECT_TRUE(statusIs("no-data"));
    ASSERT_EQ(::kill(pid_t(sim.processId()), SIGKILL), 0);
    EXPECT_TRUE(statusIs("connection-lost"));
    EXPECT_EQ(stopWith(SIGKILL), -2);
    EXPECT_TRUE(statusIs("offline"));
    QList<QByteArray> states;
    for (const auto& m : subscriber.on("status"))
        states << m.payload;
    EXPECT_EQ(states, (QList<QByteArray>{"online", "no-data", "connection-lost", "offline"}));
    // Nothing was sent twice; what the kill cut short is not in the file either.
    const QStringList sent = readingsAsSent(subscriber);
    const QStringList all = readingsAsRecorded(records());
    EXPECT_GE(sent.size(), all.size() - 1);
    EXPECT_EQ(sent, all.mid(0, sent.size()));
}

// The broker goes for ten seconds and comes back on the same port, with no readings of its own
// kept: the recorder's queue holds them. The subscriber's lasting session catches them all.
TEST_F(MqttRecordTest, readingsOfABrokerOutageArriveAfterwardsInOrderAndTheFilesNeverPause) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
    MqttSubscriber subscriber(broker.port(), topic, "test-outage");
    ASSERT_TRUE(subscriber.waitUntilSubscribed());
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--profile", "heat"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();

    start({"--device", sim.devicePath(), "--mqtt", url(broker), base});
    ASSERT_TRUE(
        subscriber.waitFor([](const MqttSubscriber& s) { return s.on("reading").size() >= 2; }));

    broker.stop();
    const QDateTime stopped = QDateTime::currentDateTime();
    // Long enough for readings to wait in the queue: ten recorded while the broker is away.
    const auto atStop = records().size();
    ASSERT_TRUE(waitUntil([&] { return records().size() >= atStop + 10; }));
    ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
    const QDateTime restarted = QDateTime::currentDateTime();
    const auto afterwards = records().size() + 2;
    ASSERT_TRUE(subscriber.waitFor(
        [&](const MqttSubscriber& s) { return s.on("reading").size() >= afterwards; }, 40s))
        << output().toStdString();
    EXPECT_EQ(stopWith(SIGTERM), 0);

    // Every reading once and in order. A reading in flight when the broker went may come twice
    // (QoS 1 is at least once), but only right after itself.
    const QStringList all = readingsAsRecorded(records());
    QStringList sent = readingsAsSent(subscriber);
    const auto before = sent.size();
    sent.erase(std::unique(sent.begin(), sent.end()), sent.end());
    EXPECT_LE(before - sent.size(), 1);
    EXPECT_EQ(sent, all);
    EXPECT_EQ(subscriber.on("status").last().payload, "offline"); // a clean stop says so

    // The files went on each second through the outage.
    const QList<DataRecord> recorded = records();
    int during = 0;
    for (qsizetype i = 1; i < recorded.size(); ++i) {
        const QDateTime previous(recorded[i - 1].date, recorded[i - 1].time, QTimeZone(zone));
        const QDateTime at(recorded[i].date, recorded[i].time, QTimeZone(zone));
        EXPECT_LE(previous.secsTo(at), 2) << at.toString().toStdString();
        during += at > stopped.addSecs(1) && at < restarted ? 1 : 0;
    }
    EXPECT_GE(during, 8);
    const QString out = output();
    EXPECT_TRUE(out.contains("MQTT: зв'язок із брокером 127.0.0.1:")) << out.toStdString();
    EXPECT_TRUE(out.contains("знову")) << out.toStdString();
}

// The status line shows only on a terminal, so the recorder runs on one (script(1)).
TEST_F(MqttRecordTest, aWrongPasswordIsRefusedClearlyWhileTheFilesGoOn) {
    MosquittoBroker broker("vezha", "right-one");
    ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    const QString wrong = QStringLiteral("wrong-Пароль-7731");

    const QString command = QStringLiteral("'%1' --device '%2' --mqtt '%3' --mqtt-user vezha '%4'")
                                .arg(program(), sim.devicePath(), url(broker), base);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TZ", zone);
    env.insert("VEZHA_MQTT_PASSWORD", wrong);
    recorder.setProcessEnvironment(env);
    recorder.start("script", {"-qfec", command, "/dev/null"});
    ASSERT_TRUE(recorder.waitForStarted());
    // The status line, drawn in place, and the message above it.
    const QString statusLine =
        QStringLiteral("читання  MQTT: 127.0.0.1:%1 відмовив, спроба через").arg(broker.port());
    QByteArray bytes; // whole characters only once decoded together
    QString out;
    ASSERT_TRUE(waitUntil([&] {
        recorder.waitForReadyRead(50);
        out = QString::fromLocal8Bit(bytes += recorder.readAllStandardOutput());
        return records().size() >= 3 && out.contains(statusLine) &&
               out.contains("відмовив у з'єднанні");
    })) << out.toStdString();
    EXPECT_TRUE(out.contains("брокер 127.0.0.1:" + QString::number(broker.port()) +
                             " відмовив у з'єднанні: невірне ім'я користувача або пароль. Запис "
                             "у файли триває"))
        << out.toStdString();
    EXPECT_FALSE(out.contains(wrong));
}

// A certificate authority of the test's own signs the broker's certificate: trusted with
// --mqtt-ca, refused by the system's authorities.
TEST_F(MqttRecordTest, mqttsTrustsTheGivenAuthorityAndNoOther) {
    MosquittoBroker broker;
    const auto openssl = [&](const QStringList& arguments) {
        QProcess p;
        p.setWorkingDirectory(broker.filePath({}));
        p.start("openssl", arguments);
        return p.waitForFinished(30'000) && p.exitCode() == 0;
    };
    if (!openssl({"version"}))
        GTEST_SKIP() << "openssl is not installed";
    QFile ext(broker.filePath("ext"));
    ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
    ext.write("subjectAltName=IP:127.0.0.1\n");
    ext.close();
    ASSERT_TRUE(openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key",
                         "-out", "ca.crt", "-days", "2", "-subj", "/CN=Vezha test CA"}));
    ASSERT_TRUE(openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out",
                         "server.csr", "-subj", "/CN=127.0.0.1"}));
    ASSERT_TRUE(
        openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                 "-CAcreateserial", "-out", "server.crt", "-days", "2", "-extfile", "ext"}));
    broker.configure(QStringLiteral("cafile %1\ncertfile %2\nkeyfile %3\n")
                         .arg(broker.filePath("ca.crt"), broker.filePath("server.crt"),
                              broker.filePath("server.key")));
    ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    const QString tlsUrl = QStringLiteral("mqtts://127.0.0.1:%1/%2").arg(broker.port()).arg(topic);

    // Two short runs, their output read at the end: the system's authorities do not know the
    // test's, so the first is refused; the second trusts it through --mqtt-ca.
    const auto run = [&](QStringList arguments) {
        arguments << "--device" << sim.devicePath() << "--mqtt" << tlsUrl << "--for"
                  << "2s"
                  << "--overwrite" << base;
        start(arguments);
        EXPECT_TRUE(recorder.waitForFinished(20'000));
        return QString::fromLocal8Bit(recorder.readAllStandardOutput());
    };
    QString out = run({});
    EXPECT_TRUE(out.contains("недоступний (помилка TLS: сертифікат брокера не підтверджено"))
        << out.toStdString();
    out = run({"--mqtt-ca", broker.filePath("ca.crt")});
    EXPECT_TRUE(out.contains("MQTT: з'єднано з брокером 127.0.0.1:")) << out.toStdString();
    EXPECT_FALSE(out.contains("не надіслано")) << out.toStdString();
}

TEST_F(MqttRecordTest, thePasswordIsInNoOutputProcessArgumentOrFileOfTheRecorder) {
    const QString password = QStringLiteral("s3cret-Пароль-9402");
    MosquittoBroker broker("vezha", password);
    ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
    MqttSubscriber subscriber(broker.port(), topic, "test-secret", "vezha", password);
    ASSERT_TRUE(subscriber.waitUntilSubscribed());
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    const QString passwordFile = dir.file("mqtt-password");
    QFile file(passwordFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(password.toUtf8() + "\n");
    file.close();

    start({"--device", sim.devicePath(), "--mqtt", url(broker), "--mqtt-user", "vezha",
           "--mqtt-password-file", passwordFile, base});
    ASSERT_TRUE(
        subscriber.waitFor([](const MqttSubscriber& s) { return s.on("reading").size() >= 2; }));
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(recorder.processId()));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    const QByteArray arguments = cmdline.readAll();
    EXPECT_TRUE(arguments.contains("--mqtt-password-file"));
    EXPECT_FALSE(arguments.contains(password.toUtf8()));
    EXPECT_EQ(stopWith(SIGTERM), 0);

    const QByteArray secret = password.toUtf8();
    EXPECT_FALSE(recorder.readAllStandardOutput().contains(secret));
    EXPECT_FALSE(recorder.readAllStandardError().contains(secret));
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
        if (name == "mqtt-password")
            continue;
        QFile written(dir.file(name));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_FALSE(written.readAll().contains(secret)) << name.toStdString();
    }
}

} // namespace
} // namespace vezha
