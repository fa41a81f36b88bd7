// vezha-record --mqtt against a real Mosquitto broker started here (see MqttRecordRig).
#include "FrameWriter.h"
#include "MqttRecordRig.h"
#include "OutboxState.h"
#include "PyrometerSimulator.h"
#include "QtPrinters.h"
#include "ReferenceRunFile.h"
#include "WaitUntil.h"

#include <QDir>
#include <QTcpServer>
#include <QThread>

#include <chrono>

namespace vezha {
namespace {

using namespace std::chrono_literals;

using MqttRecordTest = MqttRecordRig;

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

// The recorder stops while the broker is away, by a crash or by a signal; the broker comes back;
// the session is continued. Every record of the data file arrives, in order: after a crash the
// last few acknowledged may come again (a consumer drops them by their record number), after a
// clean stop none does.
class MqttContinueTest : public MqttRecordRig, public ::testing::WithParamInterface<int> {};

TEST_P(MqttContinueTest, aRecorderStoppedWhileTheBrokerIsAwaySendsEveryRecordOnceContinued) {
    const int signal = GetParam();
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
    MqttSubscriber subscriber(broker.port(), topic, "test-continue");
    ASSERT_TRUE(subscriber.waitUntilSubscribed());
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--profile", "heat"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();

    start({"--device", sim.devicePath(), "--mqtt", url(broker), base});
    ASSERT_TRUE(
        subscriber.waitFor([](const MqttSubscriber& s) { return s.on("reading").size() >= 2; }));
    broker.stop();
    const auto before = records().size();
    ASSERT_TRUE(waitUntil([&] { return records().size() >= before + 3; }));
    EXPECT_EQ(stopWith(signal), signal == SIGKILL ? -2 : 0);
    const auto recordedThen = records().size();

    ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
    start({"--device", sim.devicePath(), "--mqtt", url(broker), "--continue", base});
    ASSERT_TRUE(waitUntil([&] { return records().size() >= recordedThen + 2; }));
    ASSERT_TRUE(subscriber.waitFor(
        [&](const MqttSubscriber& s) {
            return withoutRepeats(readingsAsSent(s)).size() >= recordedThen + 2;
        },
        40s))
        << output().toStdString();
    EXPECT_EQ(stopWith(SIGTERM), 0);

    // A clean stop says so last, after the value of the moment: once it has come through the
    // broker, nothing else may follow it.
    ASSERT_TRUE(subscriber.waitFor([&](const MqttSubscriber& s) {
        const auto status = s.on("status");
        return !status.isEmpty() && status.last().payload == "offline";
    }));
    const QStringList sent = readingsAsSent(subscriber);
    EXPECT_EQ(withoutRepeats(sent), readingsAsRecorded(records()));
    if (signal == SIGTERM) {
        EXPECT_EQ(sent, withoutRepeats(sent));
    }
    const auto all = subscriber.messages();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.last().topic, topic + "/status");
    EXPECT_EQ(all.last().payload, "offline");
}

INSTANTIATE_TEST_SUITE_P(Signals, MqttContinueTest, ::testing::Values(SIGKILL, SIGTERM),
                         [](const auto& info) {
                             return info.param == SIGKILL ? std::string("killed")
                                                          : std::string("terminated");
                         });

// A session of thousands of readings the broker has none of: sent as fast as the broker takes
// them, yet never more at once than it accepts from a client, so the connection holds and each
// arrives once, in order, before the readings of this run.
TEST_F(MqttRecordTest, aLongCatchUpArrivesWholeInOrderOnOneConnection) {
    MosquittoBroker broker;
    broker.configure("max_queued_messages 0\n"); // the subscriber may lag: nothing is dropped
    ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
    MqttSubscriber subscriber(broker.port(), topic, "test-catch-up");
    ASSERT_TRUE(subscriber.waitUntilSubscribed());
    {
        QFile data(base + ".grf");
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        const QDateTime first(QDate(2026, 12, 1), QTime(8, 0));
        QStringList lines;
        for (int i = 0; i < 3000; ++i) {
            const QDateTime at = first.addSecs(i);
            lines << formats.dateText(at.date()) << formats.timeText(at.time())
                  << QString::number(900 + i % 700);
        }
        ASSERT_TRUE(data.write(Cp1251TextFile::encode(lines)) > 0);
    }
    ASSERT_FALSE(OutboxState{}.save(OutboxState::fileName(base))); // acknowledged: none
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();

    start({"--device", sim.devicePath(), "--mqtt", url(broker), "--continue", base});
    ASSERT_TRUE(subscriber.waitFor(
        [](const MqttSubscriber& s) { return s.on("reading").size() >= 3002; }, 60s))
        << subscriber.on("reading").size() << "\n"
        << output().toStdString();
    EXPECT_EQ(stopWith(SIGTERM), 0);
    EXPECT_EQ(readingsAsSent(subscriber), readingsAsRecorded(records()));
    EXPECT_FALSE(output().contains("утрачено"));
}

TEST_F(MqttRecordTest, alarmChangesAreRetainedOnTheirOwnTopic) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1600"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    start({"--device", sim.devicePath(), "--mqtt", url(broker), "--high", "1500", base});
    MqttSubscriber now(broker.port(), topic, "test-alarm-now");
    ASSERT_TRUE(now.waitFor([](const MqttSubscriber& s) { return !s.on("alarm").isEmpty(); }))
        << output().toStdString();
    // Whoever subscribes later finds it waiting.
    MqttSubscriber late(broker.port(), topic, "test-alarm");
    ASSERT_TRUE(late.waitFor([](const MqttSubscriber& s) { return !s.on("alarm").isEmpty(); }))
        << output().toStdString();
    const auto alarm = late.on("alarm").first();
    EXPECT_TRUE(alarm.retained);
    const QJsonObject o = QJsonDocument::fromJson(alarm.payload).object();
    EXPECT_EQ(o.value("state").toString(), "high");
    EXPECT_EQ(o.value("value").toInt(), 1600);
    EXPECT_TRUE(QDateTime::fromString(o.value("time").toString(), Qt::ISODate).isValid());
}

// The states the subscriber saw on the alarm topic, in order.
QStringList alarmStates(const MqttSubscriber& s) {
    QStringList states;
    for (const auto& message : s.on("alarm"))
        states << QJsonDocument::fromJson(message.payload).object().value("state").toString();
    return states;
}

// Each kind of alarm raised and cleared in turn by a pyrometer played on a pseudo-terminal: the
// subscriber sees every change, retained, as the program run at it would hear it.
TEST_F(MqttRecordTest, everyKindOfAlarmIsPublishedAsItIsRaisedAndCleared) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
    FrameWriter writer;
    ASSERT_TRUE(writer.isValid());
    start({"--device", writer.device(), "--mqtt", url(broker), "--alarm-silent", "2",
           "--alarm-no-target", "2", "--max-rate", "60", "--rate-window", "10s", base});
    MqttSubscriber subscriber(broker.port(), topic, "test-alarm-kinds");
    ASSERT_TRUE(subscriber.waitFor([](const MqttSubscriber& s) {
        return !s.on("reading").isEmpty();
    })) << output().toStdString();
    const auto saw = [&](const QStringList& states) {
        return subscriber.waitFor(
            [&](const MqttSubscriber& s) { return alarmStates(s) == states; });
    };

    writer.silent = true;
    ASSERT_TRUE(saw({"silent"})) << alarmStates(subscriber).join(' ').toStdString();
    writer.silent = false;
    ASSERT_TRUE(saw({"silent", "normal"})) << alarmStates(subscriber).join(' ').toStdString();
    writer.value = 65535;
    ASSERT_TRUE(saw({"silent", "normal", "no-target"}))
        << alarmStates(subscriber).join(' ').toStdString();
    writer.value = 1000;
    ASSERT_TRUE(saw({"silent", "normal", "no-target", "normal"}));
    // A step of 600 °C: the slope over the ten seconds about it is far beyond 60 °C a minute,
    // until the step has left the window.
    writer.value = 1600;
    ASSERT_TRUE(saw({"silent", "normal", "no-target", "normal", "rate"}))
        << alarmStates(subscriber).join(' ').toStdString() << output().toStdString();
    ASSERT_TRUE(saw({"silent", "normal", "no-target", "normal", "rate", "normal"}))
        << alarmStates(subscriber).join(' ').toStdString();
    // Whoever subscribes later finds the last change waiting.
    MqttSubscriber late(broker.port(), topic, "test-alarm-kinds-late");
    ASSERT_TRUE(late.waitFor([](const MqttSubscriber& s) { return !s.on("alarm").isEmpty(); }));
    EXPECT_TRUE(late.on("alarm").first().retained);
    EXPECT_EQ(alarmStates(late), QStringList{"normal"});
    EXPECT_EQ(stopWith(SIGTERM), 0);
}

// A reading too far from the reference run goes out as the other alarms do.
TEST_F(MqttRecordTest, aDeviationFromTheReferenceIsPublishedAsAnAlarm) {
    MosquittoBroker broker;
    ASSERT_TRUE(broker.start()) << broker.errorText().toStdString();
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    const QString reference = dir.file("good run.grf");
    ASSERT_TRUE(writeReferenceRun(reference, QDateTime(QDate(2026, 11, 2), QTime(8, 0)), 600,
                                  [](int) { return 1100; }));
    start({"--device", sim.devicePath(), "--mqtt", url(broker), "--reference", reference,
           "--max-deviation", "20", base});
    MqttSubscriber subscriber(broker.port(), topic, "test-deviation");
    ASSERT_TRUE(subscriber.waitFor([](const MqttSubscriber& s) {
        return !s.on("alarm").isEmpty();
    })) << output().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(subscriber.on("alarm").first().payload).object();
    EXPECT_EQ(o.value("state").toString(), "deviation");
    EXPECT_EQ(o.value("value").toInt(), 1000);
    EXPECT_EQ(stopWith(SIGTERM), 0);
    EXPECT_TRUE(output().contains("Відхилення від порівняння понад 20 °C"));
}

struct BadCa {
    const char* name;
    QByteArray content; // empty: no such file
    const char* says;
};
void PrintTo(const BadCa& c, std::ostream* out) {
    *out << c.name;
}

class MqttCaTest : public MqttRecordRig, public ::testing::WithParamInterface<BadCa> {};

// Found at the start, not at the first connection hours later; and never a connection without
// the TLS that was asked for.
TEST_P(MqttCaTest, aCaFileThatCannotServeExitsTwoWithoutConnectingOrWriting) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString ca = dir.file("ca.pem");
    if (!GetParam().content.isEmpty()) {
        QFile f(ca);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().content);
    }
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    start({"--device", sim.devicePath(), "--mqtt",
           QStringLiteral("mqtts://127.0.0.1:%1/%2").arg(listener.serverPort()).arg(topic),
           "--mqtt-ca", ca, base});
    ASSERT_TRUE(recorder.waitForFinished(20'000));
    EXPECT_EQ(recorder.exitCode(), 2);
    const QString err = QString::fromLocal8Bit(recorder.readAllStandardError());
    EXPECT_TRUE(err.contains(GetParam().says)) << err.toStdString();
    EXPECT_FALSE(listener.waitForNewConnection(200));
    EXPECT_FALSE(QFile::exists(base + ".grf"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, MqttCaTest,
    ::testing::Values(BadCa{"missing", {}, "не вдається прочитати сертифікат --mqtt-ca"},
                      BadCa{"noCertificate", "not a certificate\n", "немає сертифіката"}),
    [](const auto& info) { return std::string(info.param.name); });

// The broker goes for ten seconds and comes back on the same port: the readings of the outage
// wait in the data file. The subscriber's lasting session catches them all.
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

    // Every reading once and in order: QoS 2 on one lasting session, also for one that was on
    // its way when the broker went.
    EXPECT_EQ(readingsAsSent(subscriber), readingsAsRecorded(records()));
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
