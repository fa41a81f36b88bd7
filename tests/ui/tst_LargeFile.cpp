// The shared data file of four months at one reading a second, opened in the program as it runs:
// the list and the graph hold every record, Esc during the open leaves what was shown before, and
// a copy cut short while it is read (another program overwriting it) is reported while a
// recording from a real pseudo-terminal goes on.
#include "AppRig.h"
#include "DisplayList.h"
#include "GraphSeries.h"
#include "LargeDataFile.h"
#include "PseudoTerminal.h"
#include "PyrometerFrame.h"
#include "ReadingLoop.h"
#include "Readings.h"
#include "RecordingSession.h"
#include "Unit1.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>

namespace {

using LargeDataFile::kRecords;
using LargeDataFile::sampleLine;

qint64 linesIn(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
}

} // namespace

class TestLargeFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tenMillionRecordsOpenWhole();
    void escapeDuringTheOpenLeavesWhatWasShown();
    void stoppingTheOpenReturnsAtOnce_data();
    void stoppingTheOpenReturnsAtOnce();
    void aFileCutShortWhileItOpensIsReportedAndTheRecordingGoesOn();

private:
    bool open(AppRig& rig);

    QString file_;
};

void TestLargeFile::initTestCase() {
    file_ = LargeDataFile::path();
    if (file_.isEmpty())
        QSKIP("VEZHA_LARGE_DATAFILE names no file: run through ctest, whose fixture makes it");
    QVERIFY2(QFile::exists(file_), qPrintable(file_));
}

bool TestLargeFile::open(AppRig& rig) {
    rig.prompts.openAnswers.enqueue(file_);
    rig.form().BitBtn5->click();
    return rig.app->session().isOpening();
}

void TestLargeFile::tenMillionRecordsOpenWhole() {
    AppRig rig;
    rig.form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form()));
    QVERIFY(open(rig)); // read in the background
    QTRY_VERIFY_WITH_TIMEOUT(!rig.app->session().isOpening(), 120'000);
    QCOMPARE(rig.prompts.count(QStringLiteral("error:")), 0);

    QCOMPARE(rig.app->graph().count(), kRecords);
    QCOMPARE(rig.app->graph().label(0), QStringLiteral("01.08.2026 00:00:00"));
    QCOMPARE(rig.app->graph().label(kRecords - 1), QStringLiteral("24.11.2026 17:46:39"));
    const vezha::DisplayList& list = rig.app->display();
    const int days = int((kRecords - 1) / 86400) + 1;
    QCOMPARE(list.count(), int(kRecords) + 3 + (days - 1) + 1);
    QCOMPARE(list.line(0), QStringLiteral("------- 01.08.2026 -------"));
    QCOMPARE(list.line(3), sampleLine(0));
    QCOMPARE(list.line(4), sampleLine(1));
    QCOMPARE(list.line(3 + 86400), QStringLiteral("------- 02.08.2026 -------"));
    QCOMPARE(list.line(3 + 86400 + 1), sampleLine(86400));
    QCOMPARE(list.line(list.count() - 2), sampleLine(kRecords - 1));
    QCOMPARE(list.line(list.count() - 1), QString(31, u'-'));
    // The window's list shows them all, its end in view.
    QAbstractItemModel* model = rig.form().Memo3->model();
    QCOMPARE(model->rowCount(), list.count());
    QCOMPARE(model->index(model->rowCount() - 2, 0).data().toString(), sampleLine(kRecords - 1));
}

void TestLargeFile::escapeDuringTheOpenLeavesWhatWasShown() {
    AppRig rig;
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    rig.app->display().append(QStringLiteral("shown before"));
    rig.app->readings().append(
        vezha::Readings::make(QDate(2026, 12, 15), QTime(10, 0), 1234, false));
    const QStringList before = rig.app->display().lines();

    QVERIFY(open(rig));
    // An open that takes a while says how far it is.
    rig.clock.advance(std::chrono::seconds(1));
    auto* panel = form.findChild<QLabel*>(QStringLiteral("StatusPanel2"));
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(panel->text().startsWith(QStringLiteral("Відкриття файлу: ")), 5000);
    QVERIFY(panel->text().endsWith(QStringLiteral(" % (Esc — скасувати)")));
    QVERIFY(rig.app->session().isOpening());

    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!rig.app->session().isOpening());
    // Nothing of the stopped open arrives later: once its threads have ended, what they may have
    // left for the event loop is all there is, and it is dropped.
    QTRY_VERIFY_WITH_TIMEOUT(rig.app->session().openingsEnded(), 30'000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(rig.app->display().lines(), before);
    QCOMPARE(rig.app->graph().count(), 1);
    QCOMPARE(rig.app->graph().y(0), 1234.0);
    QCOMPARE(form.Memo3->model()->rowCount(), 2);
    QVERIFY(!panel->text().startsWith(QStringLiteral("Відкриття файлу")));
    QCOMPARE(rig.prompts.count(QStringLiteral("error:")), 0);
}

void TestLargeFile::stoppingTheOpenReturnsAtOnce_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Esc") << "escape";
    QTest::newRow("Очистити") << "clear";
    QTest::newRow("closing the window") << "close";
}

// Whatever stops a large open, the window's handler comes back at once: the reading thread is
// told to stop and is not waited for. After Esc the port is polled again: a new value is shown
// and recorded.
void TestLargeFile::stoppingTheOpenReturnsAtOnce() {
    QFETCH(QString, action);
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    ::fcntl(pty.masterFd(), F_SETFL, ::fcntl(pty.masterFd(), F_GETFL) | O_NONBLOCK);
    int sent = 1000;
    QTimer sender;
    connect(&sender, &QTimer::timeout, [&] { pty.write(pyrometerFrame(sent)); });
    sender.start(5);

    AppRig rig(pty.slavePath());
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    rig.startReading();
    const QString data = rig.base() + QStringLiteral(".grf");
    QTRY_VERIFY_WITH_TIMEOUT(linesIn(data) >= 3, 10'000); // the first reading is recorded
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1000"), 5000);

    QVERIFY(open(rig));
    rig.clock.advance(std::chrono::seconds(1));
    QLabel* panel = form.statusPanel(2);
    QTRY_VERIFY_WITH_TIMEOUT(panel->text().startsWith(QStringLiteral("Відкриття файлу: ")), 5000);
    QVERIFY(rig.app->session().isOpening());

    QElapsedTimer handling;
    handling.start();
    if (action == QLatin1String("escape")) {
        QTest::keyClick(&form, Qt::Key_Escape);
    } else if (action == QLatin1String("clear")) {
        rig.prompts.warningAnswers.enqueue(true);
        form.N10->trigger();
    } else {
        rig.prompts.questionAnswers.enqueue(true);
        QVERIFY(form.close());
    }
    // The figure (0 ms on a quiet machine, where waiting for the thread took 365 ms) is printed;
    // the bound only catches a handler that waits for the whole file, also on a busy machine.
    const qint64 elapsed = handling.elapsed();
    qInfo("handled in %lld ms", elapsed);
    QVERIFY2(elapsed < 1000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    QVERIFY(!rig.app->session().isOpening());
    QTRY_VERIFY(!panel->text().startsWith(QStringLiteral("Відкриття файлу")));

    if (action == QLatin1String("escape")) {
        // The window polls again: a new value from the device is shown, and recorded.
        sent = 1234;
        QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1234"), 5000);
        qInfo("the new value was shown %lld ms after the key", handling.elapsed());
        const qint64 recorded = linesIn(data);
        QTRY_VERIFY_WITH_TIMEOUT(linesIn(data) > recorded, 10'000);
    } else {
        QVERIFY(rig.pollingOff()); // Очистити and closing stop reading, as they always did
    }
    QTRY_VERIFY_WITH_TIMEOUT(rig.app->session().openingsEnded(), 30'000);
    qInfo("the stopped open's threads had ended by %lld ms after it was stopped",
          handling.elapsed());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(rig.app->graph().count() < 1000); // nothing of the stopped open arrived
    QCOMPARE(rig.prompts.count(QStringLiteral("error:")), 0);
    // What still ends is not waited for until the program itself ends, and not long then.
    handling.restart();
    rig.app.reset();
    qInfo("the program's end after the stopped open took %lld ms", handling.elapsed());
}

void TestLargeFile::aFileCutShortWhileItOpensIsReportedAndTheRecordingGoesOn() {
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    ::fcntl(pty.masterFd(), F_SETFL, ::fcntl(pty.masterFd(), F_GETFL) | O_NONBLOCK);
    QTimer sender;
    connect(&sender, &QTimer::timeout, [&] { pty.write(pyrometerFrame(1000)); });
    sender.start(5);

    AppRig rig(pty.slavePath());
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString copy = rig.dir.file(QStringLiteral("cut.grf"));
    QVERIFY(QFile::copy(file_, copy));
    rig.startReading();
    const QString data = rig.base() + QStringLiteral(".grf");
    QTRY_VERIFY_WITH_TIMEOUT(linesIn(data) >= 3, 10'000); // the first reading is recorded

    rig.prompts.openAnswers.enqueue(copy);
    form.BitBtn5->click();
    QVERIFY(rig.app->session().isOpening());
    rig.clock.advance(std::chrono::seconds(1));
    auto* panel = form.findChild<QLabel*>(QStringLiteral("StatusPanel2"));
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(panel->text().startsWith(QStringLiteral("Відкриття файлу: ")), 5000);
    QVERIFY(QFile::resize(copy, QFileInfo(copy).size() / 10));

    QTRY_VERIFY_WITH_TIMEOUT(!rig.app->session().isOpening(), 120'000);
    const QStringList errors = rig.prompts.asked.filter(QStringLiteral("error:"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.front().contains(QStringLiteral("файл змінився під час читання")),
             qPrintable(errors.front()));
    QVERIFY(rig.app->graph().count() > 0); // what was read is shown

    const qint64 recorded = linesIn(data);
    QTRY_VERIFY_WITH_TIMEOUT(linesIn(data) > recorded, 10'000);
    QCOMPARE(form.Edit1->text(), QStringLiteral("1000"));
}

QTEST_MAIN(TestLargeFile)
#include "tst_LargeFile.moc"
