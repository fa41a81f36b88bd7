// The main window against a misbehaving pyrometer: the device vanishing while reading, falling
// silent, sending noise and garbage, and a port some other program holds. Real window offscreen,
// real serial port on a pseudo-terminal as COM1, real files; only the clock and the answers to
// dialogs are scripted.
#include "ActivityBar.h"
#include "AppRig.h"
#include "Clock.h"
#include "Cp1251TextFile.h"
#include "DisplayList.h"
#include "GraphSeries.h"
#include "PseudoTerminal.h"
#include "PyrometerFrame.h"
#include "PyrometerSimulator.h"
#include "QSerialPortDevice.h"
#include "ReadingLoop.h"
#include "Ticker.h"
#include "Unit1.h"
#include "WidgetPrompts.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QSet>
#include <QTimer>

#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString sampleAt1020 = QStringLiteral("10:20:30   -   ");

// The scripted answers for dialogs, but the real error and message boxes: the boxes are what is
// under test.
class RealBoxes final : public vezha::Prompts {
public:
    RealBoxes(ScriptedPrompts& script, QWidget* owner) : script_(script), boxes_(owner) {}
    std::optional<QString> saveFileName(const QString& proposed, const QString& filter) override {
        return script_.saveFileName(proposed, filter);
    }
    std::optional<QString> openFileName(const QString& filter) override {
        return script_.openFileName(filter);
    }
    bool warningYesNo(const QString& text) override { return script_.warningYesNo(text); }
    bool questionYesNo(const QString& title, const QString& text) override {
        return script_.questionYesNo(title, text);
    }
    void error(const QString& text, const QString& details) override {
        script_.asked << "error:" + text;
        boxes_.error(text, details);
    }
    void message(const QString& text, const QString& details) override {
        script_.asked << "message:" + text;
        boxes_.message(text, details);
    }
    void portMessage(const QString& text, const QString& details) override {
        script_.asked << "message:" + text;
        boxes_.portMessage(text, details);
    }
    void closePortMessage() override { boxes_.closePortMessage(); }

private:
    ScriptedPrompts& script_;
    WidgetPrompts boxes_;
};

// The rig of a test whose error and message boxes are the real ones.
struct RealBoxRig {
    ScriptedPrompts script;
    RealBoxes boxes{script, nullptr};
    AppRig rig;
    explicit RealBoxRig(const QString& port) : rig(port, withPrompts(&boxes)) {}

private:
    static AppServices withPrompts(vezha::Prompts* prompts) {
        AppServices services;
        services.prompts = prompts;
        return services;
    }
};

// What the window should show for a byte stream read one byte at a time, in order: the texts the
// temperature box takes and the positions the bar takes, each listed when it changes.
struct Shown {
    QStringList values;
    QList<int> bars;
};

Shown expectedFor(const QByteArray& bytes, int barMinimum, int barMaximum) {
    Shown shown;
    int digits[4] = {}; // the last byte of each digit's kind, most significant first
    int inOrder = 0;    // digits of the frame so far, each directly after the one before
    int bar = barMinimum;
    QString value;
    for (const char c : bytes) {
        const int b = quint8(c);
        if (b < 0x10 || b >= 0x50) {
            inOrder = 0; // noise breaks a frame
            continue;
        }
        if (const int position = std::clamp(b, barMinimum, barMaximum); position != bar)
            shown.bars << (bar = position);
        const int digit = b / 16;
        digits[digit - 1] = b;
        inOrder = digit == 1 || digit == inOrder + 1 ? digit : 0;
        if (inOrder == 4) {
            inOrder = 0;
            const int v = (digits[0] & 15) << 12 | (digits[1] & 15) << 8 | (digits[2] & 15) << 4 |
                          (digits[3] & 15);
            if (QString::number(v) != value)
                shown.values << (value = QString::number(v));
        }
    }
    return shown;
}

// Writes that find the line full are dropped, as on a real line, instead of blocking the test.
void dropWhenFull(const PseudoTerminal& pty) {
    ::fcntl(pty.masterFd(), F_SETFL, ::fcntl(pty.masterFd(), F_GETFL) | O_NONBLOCK);
}

} // namespace

class TestDeviceFaults : public QObject {
    Q_OBJECT
private slots:
    void deviceVanishingWithReconnectOffStopsReadingAndKeepsWhatWasRecorded();
    void silentDeviceKeepsLastValueAndBar_data();
    void silentDeviceKeepsLastValueAndBar();
    void onlyDigitFourBytesChangeTheValue();
    void garbageWhileReadingLeavesWindowWorking();
    void portHeldByAnotherProgramIsReportedAsBusy();
    void stopLetsAnotherProgramTakeThePort();
    void readingResumesByItselfWhenTheDeviceReturns();
    void silentDeviceAddsNoReadingsUntilItSendsAgain();
    void recordingGoesOnWhileTheWriteErrorBoxIsOpen();
    void noiseOnTheLineIsNeverRecorded();
    void closeAnsweredNoKeepsRecordingAndYesLeavesTheFilesWhole();
    void outagesInARowLeaveAtMostOnePortBox();
};

void TestDeviceFaults::deviceVanishingWithReconnectOffStopsReadingAndKeepsWhatWasRecorded() {
    auto pyrometer = std::make_unique<PyrometerSimulator>(QStringLiteral(VEZHA_SIM_PATH),
                                                          QStringList{"--value", "1000"});
    QVERIFY2(pyrometer->isRunning(), qPrintable(pyrometer->errorText()));
    // The port's name is a link, as a udev name for an adapter is, so that once it is gone no
    // other program's new pseudo-terminal can take its place. The name is unique because lock
    // files are named after it.
    TempDir names;
    const QString port = names.file("pyrometer-" + QFileInfo(names.path()).fileName());
    QVERIFY(QFile::link(pyrometer->devicePath(), port));

    AppRig rig(port);
    TForm1& form = rig.form();
    QVERIFY(form.N_reconnect->isChecked()); // on at start
    form.N_reconnect->trigger();
    rig.startReading();
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1000"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.samples().size() >= 2, 5000);

    pyrometer.reset();            // its end of the line closes
    QVERIFY(QFile::remove(port)); // and the name goes, as an unplugged adapter's does

    QTRY_COMPARE_WITH_TIMEOUT(rig.prompts.count("message:"), 1, 3000);
    QCOMPARE(rig.prompts.asked.last(), QStringLiteral("message:Помилка відкриття порту COM1"));
    QVERIFY(rig.pollingOff());
    QVERIFY(form.BitBtn2->isEnabled());
    QCOMPARE(form.Edit1->text(), QStringLiteral("1000"));

    // With every timer of reading off, no further reading and no second box can come.
    const QStringList recorded = rig.samples();
    QCoreApplication::processEvents();
    QCOMPARE(rig.samples(), recorded);
    QCOMPARE(rig.prompts.count("message:"), 1);

    // Everything recorded before the loss is on screen and in both files.
    for (const QString& line : recorded)
        QCOMPARE(line, sampleAt1020 + "1000");
    QCOMPARE(rig.app->graph().count(), recorded.size());
    for (int i = 0; i < rig.app->graph().count(); ++i)
        QCOMPARE(rig.app->graph().y(i), 1000.0);

    const auto log = vezha::Cp1251TextFile::read(rig.base() + ".txt");
    QVERIFY(!log.error);
    QCOMPARE(log.lines.mid(0, 3),
             (QStringList{"----- 15.12.2026 -----", "  Час          Темп", " виміру         C"}));
    QCOMPARE(log.lines.mid(3), recorded);

    const auto data = vezha::Cp1251TextFile::read(rig.base() + ".grf");
    QVERIFY(!data.error);
    QStringList expectedData;
    for (qsizetype i = 0; i < recorded.size(); ++i)
        expectedData << "15.12.2026"
                     << "10:20:30"
                     << "1000";
    QCOMPARE(data.lines, expectedData);
}

void TestDeviceFaults::silentDeviceKeepsLastValueAndBar_data() {
    QTest::addColumn<bool>("suspendSimulator");
    QTest::newRow("simulator suspended mid-stream") << true;
    QTest::newRow("line open, nothing sent") << false;
}

void TestDeviceFaults::silentDeviceKeepsLastValueAndBar() {
    QFETCH(bool, suspendSimulator);

    std::unique_ptr<PyrometerSimulator> pyrometer;
    PseudoTerminal pty;
    QTimer sender;
    QString port;
    if (suspendSimulator) {
        pyrometer = std::make_unique<PyrometerSimulator>(QStringLiteral(VEZHA_SIM_PATH),
                                                         QStringList{"--value", "1000"});
        QVERIFY2(pyrometer->isRunning(), qPrintable(pyrometer->errorText()));
        port = pyrometer->devicePath();
    } else {
        QVERIFY(pty.isValid());
        dropWhenFull(pty);
        connect(&sender, &QTimer::timeout, [&] { pty.write(pyrometerFrame(1000)); });
        sender.start(5);
        port = pty.slavePath();
    }
    const auto resume = qScopeGuard([&] {
        if (pyrometer)
            ::kill(pid_t(pyrometer->processId()), SIGCONT);
    });

    AppRig rig(port);
    TForm1& form = rig.form();
    rig.startReading();
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1000"), 5000);

    int reopens = 0;
    connect(&rig.app->loop().Timer2, &vezha::Ticker::timeout, [&] { ++reopens; });
    if (pyrometer)
        QCOMPARE(::kill(pid_t(pyrometer->processId()), SIGSTOP), 0);
    else
        sender.stop();
    // Whatever was already on its way is dropped by the next reopen; the one after starts clean.
    QTRY_VERIFY_WITH_TIMEOUT(reopens >= 2, 5000);
    // The bar's picture and its valueChanged follow the window's clock: one tick after the last
    // byte, the bar shows and has told the level it keeps.
    int ticks = 0;
    connect(&form.Timer_bar, &QTimer::timeout, [&] { ++ticks; });
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 1, 5000);
    const QString value = form.Edit1->text();
    const int bar = form.ProgressBar1->value();
    QCOMPARE(value, QStringLiteral("1000"));
    QVERIFY(bar >= form.ProgressBar1->minimum());

    // Watched over two more readings, more than a record interval: nothing moves, nothing is
    // reported, reading and recording go on with the last value.
    int moved = 0;
    connect(form.Edit1, &QLineEdit::textChanged, [&] { ++moved; });
    connect(form.ProgressBar1, &QProgressBar::valueChanged, [&] { ++moved; });
    const int samplesBefore = rig.samples().size();
    QTRY_VERIFY_WITH_TIMEOUT(rig.samples().size() >= samplesBefore + 2, 5000);
    QCOMPARE(moved, 0);
    QCOMPARE(form.Edit1->text(), value);
    QCOMPARE(form.ProgressBar1->value(), bar);
    QVERIFY(rig.prompts.asked.size() == 1); // the save dialog only
    QVERIFY(rig.app->loop().isReading());
    QCOMPARE(rig.samples().last(), sampleAt1020 + "1000");
}

void TestDeviceFaults::onlyDigitFourBytesChangeTheValue() {
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    AppRig rig(pty.slavePath());
    TForm1& form = rig.form();
    Shown shown;
    connect(form.Edit1, &QLineEdit::textChanged, [&](const QString& t) { shown.values << t; });

    // The ticks by hand, so that every byte is read exactly once and in order: one reopen, then
    // polls. Timers off, nothing is dropped by a later reopen.
    rig.app->loop().reopenTick();
    QCOMPARE(rig.prompts.asked, QStringList());

    QByteArray bytes;
    bytes += pyrometerFrame(1000);
    bytes += QByteArray("\x00\x0F\x50\xFF\x9A", 5); // noise of both kinds
    bytes += '\x2A';                                // a lone digit 2 moves the bar, not the value
    bytes += '\x47';                                // a lone digit 4 completes nothing
    bytes += QByteArray("\x1F\x05\x2F\xA0\x3F\x60\x4F", 7); // noise between digits: no value
    bytes += '\x4F';                                        // a digit 4 after nothing: no value
    bytes += QByteArray("\x1F\x2F\x3F\x4F", 4);             // a whole frame: 65535
    std::mt19937 random(20240615);
    std::uniform_int_distribution<int> anyByte(0, 255);
    for (int i = 0; i < 1500; ++i)
        bytes += char(anyByte(random));
    bytes += pyrometerFrame(0xBEEF);
    const Shown expected =
        expectedFor(bytes, form.ProgressBar1->minimum(), form.ProgressBar1->maximum());
    QCOMPARE(expected.values.mid(0, 2), (QStringList{"1000", "65535"}));
    QVERIFY(pty.write(bytes));

    // The bar's position is looked at after every poll, that is after every byte.
    int bar = form.ProgressBar1->value();
    QElapsedTimer polled;
    polled.start();
    while ((shown.values.size() < expected.values.size() ||
            shown.bars.size() < expected.bars.size()) &&
           polled.elapsed() < 15000) {
        rig.app->loop().pollTick();
        if (form.ProgressBar1->value() != bar)
            shown.bars << (bar = form.ProgressBar1->value());
    }

    QCOMPARE(shown.values, expected.values);
    QCOMPARE(shown.bars, expected.bars);
    QCOMPARE(form.Edit1->text(), QString::number(0xBEEF));
    QCOMPARE(rig.prompts.asked, QStringList());
}

void TestDeviceFaults::garbageWhileReadingLeavesWindowWorking() {
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    dropWhenFull(pty);
    AppRig rig(pty.slavePath());
    TForm1& form = rig.form();
    QStringList shown;
    connect(form.Edit1, &QLineEdit::textChanged, [&](const QString& t) { shown << t; });

    rig.startReading();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> anyByte(0, 255);
    QTimer sender;
    connect(&sender, &QTimer::timeout, [&] {
        QByteArray burst;
        for (int i = 0; i < 64; ++i)
            burst += char(anyByte(random));
        pty.write(burst);
    });
    int reopens = 0, due = 0;
    connect(&rig.app->loop().Timer2, &vezha::Ticker::timeout, [&] { ++reopens; });
    connect(&rig.app->loop(), &vezha::ReadingLoop::recordDue, [&] { ++due; });
    sender.start(5);
    // The garbage, across a dozen reopens and a record tick.
    QTRY_VERIFY_WITH_TIMEOUT(reopens >= 12 && due >= 1, 5000);
    sender.stop();

    // A sound stream afterwards is shown at once: nothing of the garbage sticks.
    sender.disconnect();
    connect(&sender, &QTimer::timeout, [&] { pty.write(pyrometerFrame(1234)); });
    sender.start(5);
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1234"), 5000);
    sender.stop();

    QVERIFY(rig.app->loop().isReading());
    QCOMPARE(rig.prompts.asked.size(), 1); // the save dialog only
    for (const QString& text : shown) {
        bool ok = false;
        QVERIFY2(text.toUInt(&ok) <= 65535 && ok, qPrintable(text));
    }
    for (const QString& line : rig.samples())
        QVERIFY2(line.startsWith(sampleAt1020) && !line.mid(sampleAt1020.size()).isEmpty(),
                 qPrintable(line));
}

void TestDeviceFaults::portHeldByAnotherProgramIsReportedAsBusy() {
    PyrometerSimulator pyrometer(QStringLiteral(VEZHA_SIM_PATH), {"--value", "1000"});
    QVERIFY2(pyrometer.isRunning(), qPrintable(pyrometer.errorText()));
    vezha::QSerialPortDevice otherProgram;
    const auto held = otherProgram.open(pyrometer.devicePath());
    QVERIFY2(!held, qPrintable(held ? held->reason : QString()));

    AppRig rig(pyrometer.devicePath());
    TForm1& form = rig.form();
    rig.startReading();
    QTRY_COMPARE_WITH_TIMEOUT(rig.prompts.count("message:"), 1, 3000);
    QCOMPARE(rig.prompts.asked.last(), QStringLiteral("message:Помилка відкриття порту COM1"));
    const QString details = rig.prompts.errorDetails.last();
    QVERIFY2(details.contains(pyrometer.devicePath()), qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("Порт зайнятий іншою програмою")),
             qPrintable(details));
    QVERIFY2(!details.contains(QStringLiteral("dialout")), qPrintable(details));
    QVERIFY(rig.pollingOff());

    // Once the other program lets go, the data button reads the device with the same session.
    otherProgram.close();
    rig.pressData();
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1000"), 5000);
    QCOMPARE(rig.prompts.count("message:"), 1);
    QCOMPARE(rig.prompts.count("save:"), 1);
}

void TestDeviceFaults::stopLetsAnotherProgramTakeThePort() {
    PyrometerSimulator pyrometer(QStringLiteral(VEZHA_SIM_PATH), {"--value", "1000"});
    QVERIFY2(pyrometer.isRunning(), qPrintable(pyrometer.errorText()));
    AppRig rig(pyrometer.devicePath());
    TForm1& form = rig.form();
    rig.startReading();
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1000"), 5000);

    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    // Another program opens the port and takes the exclusive lock that serial programs take.
    const int other = ::open(QFile::encodeName(pyrometer.devicePath()).constData(),
                             O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(other >= 0);
    const auto closeOther = qScopeGuard([other] { ::close(other); });
    QTRY_VERIFY2(::flock(other, LOCK_EX | LOCK_NB) == 0, "Вежа still holds the port after Stop");
    ::flock(other, LOCK_UN);

    form.Edit1->setText(QStringLiteral("-"));
    rig.pressData();
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1000"), 5000);
    QCOMPARE(rig.prompts.count("message:"), 0);
}

void TestDeviceFaults::recordingGoesOnWhileTheWriteErrorBoxIsOpen() {
    PyrometerSimulator pyrometer(QStringLiteral(VEZHA_SIM_PATH), {"--value", "1000"});
    QVERIFY2(pyrometer.isRunning(), qPrintable(pyrometer.errorText()));
    RealBoxRig boxRig(pyrometer.devicePath());
    AppRig& rig = boxRig.rig;
    ScriptedPrompts& asked = boxRig.script;
    asked.saveAnswers.enqueue(rig.base());
    rig.pressData(); // the interval is 1 s
    QTRY_VERIFY_WITH_TIMEOUT(rig.samples().size() >= 1, 5000);

    const QString log = rig.base() + ".txt";
    const QString data = rig.base() + ".grf";
    const auto dataRecords = [&] { return vezha::Cp1251TextFile::read(data).lines.size() / 3; };
    const auto logSamples = [&] {
        return vezha::Cp1251TextFile::read(log).lines.filter(sampleAt1020).size();
    };
    QVERIFY(QFile::remove(log));
    QVERIFY(QDir().mkdir(log)); // the log cannot be written any more
    QTRY_COMPARE_WITH_TIMEOUT(openBoxes().size(), 1, 5000);
    QVERIFY2(openBoxes().first()->text().contains(QStringLiteral("Не вдалося записати файл")),
             qPrintable(openBoxes().first()->text()));

    // With the box still open, readings keep coming into the list and the graph; a reading goes
    // into both files or into neither, so the data file waits with the log.
    const qsizetype listBefore = rig.samples().size();
    const int graphBefore = rig.app->graph().count();
    const qsizetype dataBefore = dataRecords();
    QTRY_VERIFY_WITH_TIMEOUT(rig.samples().size() >= listBefore + 2, 6000);
    QVERIFY(rig.app->graph().count() >= graphBefore + 2);
    QCOMPARE(dataRecords(), dataBefore);
    QCOMPARE(openBoxes().size(), 1);

    // Both files take readings again as soon as the log can be written, the box still open.
    QVERIFY(QDir().rmdir(log));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).isFile() && logSamples() >= 1, 6000);
    QVERIFY(dataRecords() > dataBefore);
    QCOMPARE(openBoxes().size(), 1);
    QCOMPARE(asked.count("error:"), 1);
    QVERIFY(rig.app->loop().isReading());
    openBoxes().first()->button(QMessageBox::Ok)->click();
}

namespace {

// The times of day of a session's records, from both files, checked to agree.
struct RecordedTimes {
    QList<QTime> log;
    QList<QTime> data;
};

RecordedTimes recordedTimes(const QString& base) {
    RecordedTimes times;
    for (const QString& line : vezha::Cp1251TextFile::read(base + ".txt").lines.mid(3))
        times.log << QTime::fromString(line.left(8), QStringLiteral("HH:mm:ss"));
    const QStringList data = vezha::Cp1251TextFile::read(base + ".grf").lines;
    for (qsizetype i = 1; i < data.size(); i += 3)
        times.data << QTime::fromString(data[i], QStringLiteral("HH:mm:ss"));
    return times;
}

// Records whose time lies strictly inside (from, to), both taken to the whole second.
int recordsInside(const QList<QTime>& times, const QDateTime& from, const QDateTime& to) {
    const QTime first = from.time().addSecs(1);
    const QTime last = to.time().addSecs(-1);
    return int(std::count_if(times.begin(), times.end(), [&](const QTime& t) {
        return t.isValid() && t >= first && t <= last;
    }));
}

AppServices realClock(vezha::Clock& clock) {
    AppServices services;
    services.clock = &clock;
    return services;
}

} // namespace

void TestDeviceFaults::readingResumesByItselfWhenTheDeviceReturns() {
    PyrometerSimulator pyrometer(QStringLiteral(VEZHA_SIM_PATH), {"--value", "1000"});
    QVERIFY2(pyrometer.isRunning(), qPrintable(pyrometer.errorText()));
    TempDir names;
    const QString port = names.file("adapter-" + QFileInfo(names.path()).fileName());
    QVERIFY(QFile::link(pyrometer.devicePath(), port));

    vezha::SystemClock clock; // the outage is measured against the times in the files
    AppRig rig(port, realClock(clock));
    TForm1& form = rig.form();
    rig.startReading();
    QTRY_VERIFY_WITH_TIMEOUT(rig.samples().size() >= 2, 8000);

    QVERIFY(QFile::remove(port)); // unplugged
    const QDateTime outageStart = QDateTime::currentDateTime();
    QTRY_COMPARE_WITH_TIMEOUT(rig.prompts.count("message:"), 1, 3000);
    QTRY_VERIFY(form.statusPanel(2)->text().startsWith(QStringLiteral("Зв'язок з пірометром")));
    // Two readings fall due while it is away.
    int due = 0;
    connect(&rig.app->loop(), &vezha::ReadingLoop::recordDue, [&] { ++due; });
    QTRY_VERIFY_WITH_TIMEOUT(due >= 2, 5000);
    QVERIFY(rig.app->loop().isReading());
    const qsizetype duringOutage = rig.samples().size();

    QVERIFY(QFile::link(pyrometer.devicePath(), port)); // plugged in again, nobody touches a key
    const QDateTime outageEnd = QDateTime::currentDateTime();
    QTRY_VERIFY_WITH_TIMEOUT(rig.samples().size() >= duringOutage + 2, 10000);
    QCOMPARE(rig.prompts.count("message:"), 1); // one box for the outage
    QVERIFY(!rig.prompts.portBoxOpen);          // gone with the outage
    QVERIFY2(form.statusPanel(2)->text().startsWith(
                 QStringLiteral("Зв'язок з пірометром відновлено о ")),
             qPrintable(form.statusPanel(2)->text()));
    QCOMPARE(form.Edit1->text(), QStringLiteral("1000"));

    form.BitBtn2->click(); // Stop: the files stay whole
    const RecordedTimes times = recordedTimes(rig.base());
    QCOMPARE(times.log, times.data);
    QVERIFY(times.log.size() >= 4);
    QCOMPARE(recordsInside(times.data, outageStart, outageEnd), 0);
    QVERIFY(!vezha::Cp1251TextFile::read(rig.base() + ".grf").error);
}

void TestDeviceFaults::silentDeviceAddsNoReadingsUntilItSendsAgain() {
    PyrometerSimulator pyrometer(QStringLiteral(VEZHA_SIM_PATH), {"--value", "1000"});
    QVERIFY2(pyrometer.isRunning(), qPrintable(pyrometer.errorText()));
    vezha::SystemClock clock;
    AppRig rig(pyrometer.devicePath(), realClock(clock));
    TForm1& form = rig.form();
    rig.startReading();
    QTRY_VERIFY_WITH_TIMEOUT(rig.samples().size() >= 2, 8000);

    const pid_t simulator = pid_t(pyrometer.processId());
    QCOMPARE(::kill(simulator, SIGSTOP), 0);
    const auto resume = qScopeGuard([simulator] { ::kill(simulator, SIGCONT); });
    const QDateTime silenceStart = QDateTime::currentDateTime();
    QTRY_VERIFY_WITH_TIMEOUT(form.Edit1->palette().color(QPalette::Text) !=
                                 QApplication::palette(form.Edit1).color(QPalette::Text),
                             4000); // greyed
    QCOMPARE(form.Edit1->text(), QStringLiteral("1000"));
    QTRY_VERIFY(form.statusPanel(2)->text().contains(QStringLiteral("не надсилає даних")));
    // Two readings fall due once the value is stale.
    int due = 0;
    connect(&rig.app->loop(), &vezha::ReadingLoop::recordDue, [&] { ++due; });
    QTRY_VERIFY_WITH_TIMEOUT(due >= 2, 5000);
    const qsizetype duringSilence = rig.samples().size();

    ::kill(simulator, SIGCONT);
    const QDateTime silenceEnd = QDateTime::currentDateTime();
    QTRY_VERIFY_WITH_TIMEOUT(rig.samples().size() >= duringSilence + 2, 8000);
    QCOMPARE(form.Edit1->palette().color(QPalette::Text),
             QApplication::palette(form.Edit1).color(QPalette::Text));
    QCOMPARE(rig.prompts.count("message:"), 0);
    QCOMPARE(rig.prompts.count("error:"), 0);

    form.BitBtn2->click();
    const RecordedTimes times = recordedTimes(rig.base());
    QCOMPARE(times.log, times.data);
    // Two seconds without a frame make the value stale; the readings of the rest are missing.
    QCOMPARE(recordsInside(times.data, silenceStart.addSecs(2), silenceEnd), 0);
}

void TestDeviceFaults::noiseOnTheLineIsNeverRecorded() {
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    dropWhenFull(pty);
    // The pyrometer sends 1234 every 10 ms; for a second at a time, random bytes come between
    // its frames, as from a cable picking up a motor.
    bool burst = false;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> anyByte(0, 255);
    QTimer writer;
    QObject::connect(&writer, &QTimer::timeout, [&] {
        QByteArray bytes = pyrometerFrame(1234);
        for (int i = 0; burst && i < 12; ++i)
            bytes += char(anyByte(random));
        pty.write(bytes);
    });
    writer.start(10);

    vezha::SystemClock clock; // the noise shows while it lasts, measured in real time
    AppRig rig(pty.slavePath(), realClock(clock));
    TForm1& form = rig.form();
    QStringList shownValues;
    connect(form.Edit1, &QLineEdit::textChanged, [&](const QString& t) { shownValues << t; });
    bool noiseShown = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        noiseShown = noiseShown ||
                     form.statusPanel(2)->text().startsWith(QStringLiteral("Перешкоди на лінії"));
    });
    watcher.start(50);
    rig.startReading();
    QTRY_VERIFY_WITH_TIMEOUT(rig.samples().size() >= 1, 5000);
    int due = 0;
    connect(&rig.app->loop(), &vezha::ReadingLoop::recordDue, [&] { ++due; });
    const auto noiseSaid = [&] {
        return form.statusPanel(2)->text().startsWith(QStringLiteral("Перешкоди на лінії"));
    };
    // Each burst lasts until the noise is shown and a reading has fallen due in it; each quiet
    // spell until the line is said to be clean again.
    for (int i = 0; i < 2; ++i) {
        burst = true;
        const int dueBefore = due;
        QTRY_VERIFY_WITH_TIMEOUT(noiseSaid() && due > dueBefore, 5000);
        burst = false;
        QTRY_VERIFY_WITH_TIMEOUT(!noiseSaid(), 3000);
    }
    QVERIFY(noiseShown);
    QCOMPARE(QSet<QString>(shownValues.begin(), shownValues.end()), QSet<QString>{"1234"});
    form.BitBtn2->click();

    QVERIFY(rig.samples().size() >= 3);
    for (const QString& line : rig.samples())
        QVERIFY2(line.endsWith(QStringLiteral("   -   1234")), qPrintable(line));
    const QStringList data = vezha::Cp1251TextFile::read(rig.base() + ".grf").lines;
    for (qsizetype i = 2; i < data.size(); i += 3)
        QCOMPARE(data[i], QStringLiteral("1234"));
}

void TestDeviceFaults::closeAnsweredNoKeepsRecordingAndYesLeavesTheFilesWhole() {
    PyrometerSimulator pyrometer(QStringLiteral(VEZHA_SIM_PATH), {"--value", "1000"});
    QVERIFY2(pyrometer.isRunning(), qPrintable(pyrometer.errorText()));
    AppRig rig(pyrometer.devicePath());
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    rig.startReading(); // every second
    QTRY_VERIFY_WITH_TIMEOUT(rig.samples().size() >= 1, 5000);

    // A person who takes a while to answer "Ні": readings come in meanwhile and after.
    qsizetype whenAsked = 0, whenAnswered = 0;
    rig.prompts.whileOpen = [&] {
        whenAsked = rig.samples().size();
        QTRY_VERIFY_WITH_TIMEOUT(rig.samples().size() >= whenAsked + 2, 5000);
        whenAnswered = rig.samples().size();
    };
    rig.prompts.questionAnswers.enqueue(false);
    form.BitBtn1->click();
    QVERIFY(form.isVisible());
    QVERIFY(whenAnswered >= whenAsked + 2);
    QTRY_VERIFY_WITH_TIMEOUT(rig.samples().size() >= whenAnswered + 1, 3000);
    QVERIFY(rig.app->loop().isReading());

    rig.prompts.whileOpen = nullptr;
    rig.prompts.questionAnswers.enqueue(true);
    form.BitBtn1->click();
    QVERIFY(!form.isVisible());
    QVERIFY(!rig.app->loop().isReading());
    const RecordedTimes times = recordedTimes(rig.base());
    QCOMPARE(times.log, times.data);
    QCOMPARE(times.data.size(), rig.samples().size());
    QVERIFY(!vezha::Cp1251TextFile::read(rig.base() + ".grf").error);
}

void TestDeviceFaults::outagesInARowLeaveAtMostOnePortBox() {
    PyrometerSimulator pyrometer(QStringLiteral(VEZHA_SIM_PATH), {"--value", "1000"});
    QVERIFY2(pyrometer.isRunning(), qPrintable(pyrometer.errorText()));
    TempDir names;
    const QString port = names.file("adapter");
    QVERIFY(QFile::link(pyrometer.devicePath(), port));
    RealBoxRig boxRig(port);
    AppRig& rig = boxRig.rig;
    TForm1& form = rig.form();
    boxRig.script.saveAnswers.enqueue(rig.base());
    rig.pressData();
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1000"), 5000);

    int reopens = 0;
    connect(&rig.app->loop().Timer2, &vezha::Ticker::timeout, [&] { ++reopens; });
    for (int outage = 0; outage < 3; ++outage) {
        QVERIFY(QFile::remove(port)); // unplugged
        QTRY_COMPARE_WITH_TIMEOUT(openBoxes().size(), 1, 3000);
        // Two more reopens fail while the box is open: neither opens another.
        const int failedBefore = reopens;
        QTRY_VERIFY_WITH_TIMEOUT(reopens >= failedBefore + 2, 5000);
        QCOMPARE(openBoxes().size(), 1);
        QVERIFY(QFile::link(pyrometer.devicePath(), port)); // back, nobody presses OK
        QTRY_COMPARE_WITH_TIMEOUT(openBoxes().size(), 0, 3000);
    }
    QCOMPARE(boxRig.script.count("message:"), 3);
    QVERIFY(rig.app->loop().isReading());
}

QTEST_MAIN(TestDeviceFaults)
#include "tst_DeviceFaults.moc"
