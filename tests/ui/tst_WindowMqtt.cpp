// The window with --mqtt, read by the options vezha-record reads, against a real Mosquitto broker:
// every reading the window writes to its data file arrives, in order, as vezha-record's do.
#include "AppRig.h"
#include "CommandLine.h"
#include "Cp1251TextFile.h"
#include "MosquittoBroker.h"
#include "MqttSetup.h"
#include "MqttSubscriber.h"
#include "PyrometerSimulator.h"
#include "ReadingPublisher.h"
#include "ReferenceDataFileReader.h"
#include "Unit1.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QtTest>

class TestWindowMqtt : public QObject {
    Q_OBJECT
private slots:
    void theWindowPublishesWhatItWrites();
};

void TestWindowMqtt::theWindowPublishesWhatItWrites() {
    // Skipping rather than failing keeps the suite usable on machines without the broker program;
    // every check below needs a live broker.
    if (!MosquittoBroker::installed())
        QSKIP("mosquitto is not installed (scripts/setup installs it)");
    MosquittoBroker broker;
    QVERIFY2(broker.start(), qPrintable(broker.errorText()));
    const QString topic = QStringLiteral("plant/window");
    // The subscriber is set up and confirmed before the window starts reading, so the first
    // readings are not published while no one is listening yet.
    MqttSubscriber subscriber(broker.port(), topic, QStringLiteral("test-window"));
    QVERIFY(subscriber.waitUntilSubscribed());
    PyrometerSimulator sim(QStringLiteral(VEZHA_SIM_PATH), {"--value", "1234"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorText()));

    CommandLine line = CommandLine::parse(QStringList{
        "vezha", "--mqtt", QStringLiteral("mqtt://127.0.0.1:%1/%2").arg(broker.port()).arg(topic)});
    QVERIFY2(line.error.isEmpty(), qPrintable(line.error));
    AppServices services;
    // The lambda copies the parsed outputs and sets the base name on each call, so each data file
    // the window opens gets its own publisher. The environment is empty, so nothing in the test's
    // own environment reaches the MQTT setup.
    services.publisher = [outputs = line.outputs](const QString& baseName) {
        vezha::RecordOptions options = outputs;
        options.baseName = baseName;
        return vezha::MqttSetup::make(options, QProcessEnvironment()).publisher;
    };
    AppRig rig(sim.devicePath(), services);
    rig.startReading();
    // At least four samples, within 20 s, make the order check below meaningful.
    QTRY_VERIFY_WITH_TIMEOUT(rig.samples().size() >= 4, 20000);
    // Stop ends the session, so the .grf file is read after no more readings are added to it.
    rig.form().BitBtn2->click(); // Stop

    QFile file(rig.base() + ".grf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto records = ReferenceDataFileReader(rig.app->formats())
                             .read(vezha::Cp1251TextFile::decode(file.readAll()))
                             .records;
    QVERIFY(records.size() >= 4);
    // Waiting for as many "reading" messages as the file has records. The equality check after it
    // also fails if more were sent than written.
    QVERIFY(subscriber.waitFor(
        [&](const MqttSubscriber& s) { return s.on("reading").size() >= records.size(); }));
    const auto sent = subscriber.on("reading");
    QCOMPARE(sent.size(), records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(sent[i].payload).object();
        // Messages are paired with records by index, so any reordering fails. The time is compared
        // only as a time of day, because the record's field is compared to a time.
        QCOMPARE(o.value("temperature_c").toInt(), records[i].value);
        QCOMPARE(QDateTime::fromString(o.value("time").toString(), Qt::ISODate).time(),
                 records[i].time);
    }
    // Besides per-sample readings, at least one "current" message must have been sent during the
    // session.
    QVERIFY(!subscriber.on("current").isEmpty());
}

QTEST_MAIN(TestWindowMqtt)
#include "tst_WindowMqtt.moc"
