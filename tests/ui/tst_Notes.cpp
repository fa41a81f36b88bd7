// Notes on the timeline, through the real windows: added from the main window during a session
// and from the graph's context menu, drawn on the graph and named by the readout, kept in the
// side-car file, read again with the data file and followed while another program adds to it.
#include "AppRig.h"
#include "ChartPicture.h"
#include "ChartReadout.h"
#include "Cp1251Bytes.h"
#include "DateTimeNumber.h"
#include "GraphSeries.h"
#include "NoteLines.h"
#include "PseudoTerminal.h"
#include "PyrometerSimulator.h"
#include "SeriesChart.h"
#include "Unit1.h"
#include "Unit6.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

struct WithPty {
    PseudoTerminal pty;
};

// The program with a quiet pseudo-terminal as COM1.
struct Rig : WithPty, AppRig {
    Rig() : AppRig(pty.slavePath()) { form().show(); }

    TForm6& graph() const { return app->form6(); }
    SeriesChart& chart() const { return *graph().Chart1; }
    NoteLines& lines() const { return *graph().noteLines(); }
    static QByteArray bytesOf(const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const QString& name, const QByteArray& bytes,
               QIODevice::OpenMode mode = QIODevice::WriteOnly) const {
        QFile f(name);
        QVERIFY(f.open(mode));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    void open(const QString& name) {
        prompts.openAnswers.enqueue(name);
        form().BitBtn5->click();
    }
    bool showGraph() {
        form().N8->trigger();
        if (!QTest::qWaitForWindowExposed(&graph()))
            return false;
        chart().replot();
        return true;
    }
    // Dark green (0, 110, 60), also where smoothing blends it with the white around it; nothing
    // else on the chart is green.
    static bool isNoteGreen(const QColor& c) {
        return c.green() - c.red() > 40 && c.green() - c.blue() > 20;
    }
    // The pixels of a picture of the chart drawn in the notes' colour.
    int notePixels() {
        const QImage image = ChartPicture::image(chart(), QStringLiteral("t"), QString());
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += isNoteGreen(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    }
};

double key(const QDateTime& at) {
    return vezha::DateTimeNumber::fromDateTime(at);
}

} // namespace

class TestNotes : public QObject {
    Q_OBJECT
private slots:
    void aNoteDuringASessionIsKeptDrawnAndReadAgain();
    void theGraphsMenuPinsANoteUnderThePointer();
    void aNoteFromTheRecorderShowsInAFollowingWindow();
    void spoiledLinesAreToldOnceWithTheirLine();
};

void TestNotes::aNoteDuringASessionIsKeptDrawnAndReadAgain() {
    Rig rig;
    QVERIFY(!rig.form().N_note->isEnabled()); // no session: "now" of nothing
    rig.startReading();
    QVERIFY(rig.form().N_note->isEnabled());
    QCOMPARE(rig.form().N_note->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    const QByteArray grf = Rig::bytesOf(rig.base() + ".grf");
    const QByteArray txt = Rig::bytesOf(rig.base() + ".txt");

    const QDateTime now = rig.clock.now();
    rig.prompts.noteAnswers.enqueue(QStringLiteral("  двері відчинено  "));
    rig.form().N_note->trigger();
    QCOMPARE(rig.prompts.asked.last(), QStringLiteral("note:15.12.2026 10:20:30"));
    rig.prompts.noteAnswers.enqueue(std::nullopt); // cancelled: nothing
    rig.form().N_note->trigger();

    QCOMPARE(Rig::bytesOf(rig.base() + ".notes"),
             QStringLiteral("15.12.2026 10:20:30\tдвері відчинено\r\n").toUtf8());
    QCOMPARE(rig.lines().count(), 1);
    QCOMPARE(rig.lines().keyOf(0), key(now));
    QCOMPARE(rig.lines().labelOf(0), QStringLiteral("двері відчинено"));
    QCOMPARE(Rig::bytesOf(rig.base() + ".grf"), grf);
    QCOMPARE(Rig::bytesOf(rig.base() + ".txt"), txt);

    // Cleared, the notes go with the list; the data file opened brings them back.
    rig.form().BitBtn2->click();
    rig.prompts.warningAnswers.enqueue(true);
    rig.form().N10->trigger();
    QCOMPARE(rig.lines().count(), 0);
    QVERIFY(!rig.form().N_note->isEnabled());
    rig.open(rig.base() + ".grf");
    QCOMPARE(rig.lines().count(), 1);
    QCOMPARE(rig.lines().keyOf(0), key(now));
    QVERIFY(!rig.form().N_note->isEnabled()); // a file opened is no session: no "now"
}

void TestNotes::theGraphsMenuPinsANoteUnderThePointer() {
    Rig rig;
    const QString file = rig.dir.file("cycle.grf");
    QStringList records;
    for (int i = 0; i < 5; ++i)
        records << "14.12.2026" << QTime(9, 0).addSecs(60 * i).toString("HH:mm:ss")
                << QString::number(1000 + 10 * i);
    rig.write(file, cp1251(records));
    rig.open(file);
    QVERIFY(rig.showGraph());
    QVERIFY(!rig.graph().Note1->text().isEmpty());
    QVERIFY(rig.graph().Note1->isEnabled());
    QCOMPARE(rig.notePixels(), 0);

    const QDateTime third(QDate(2026, 12, 14), QTime(9, 2, 0));
    rig.chart().replot();
    const QPoint pos(qRound(rig.chart().xAxis->coordToPixel(key(third))),
                     rig.chart().axisRect()->rect().center().y());
    QTest::mousePress(&rig.chart(), Qt::RightButton, {}, pos);
    QTest::mouseRelease(&rig.chart(), Qt::RightButton, {}, pos);
    QTRY_VERIFY(rig.graph().PopupMenu1->isVisible());
    rig.prompts.noteAnswers.enqueue(QStringLiteral("завантажено"));
    rig.graph().Note1->trigger();
    rig.graph().PopupMenu1->hide();

    // To the second, within the pixel's breadth of the reading pointed at.
    const QByteArray notes = Rig::bytesOf(rig.dir.file("cycle.notes"));
    const QDateTime at = QDateTime::fromString(QString::fromUtf8(notes.left(19)),
                                               QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    QVERIFY2(qAbs(at.secsTo(third)) <= 1, notes.constData());
    QVERIFY(notes.endsWith(QStringLiteral("\tзавантажено\r\n").toUtf8()));
    QCOMPARE(rig.lines().count(), 1);

    // The readout names the note with the reading under the pointer; a picture draws it.
    rig.chart().replot();
    const QPoint onLine(qRound(rig.chart().xAxis->coordToPixel(rig.lines().keyOf(0))), pos.y());
    rig.graph().readout()->showAt(onLine);
    QVERIFY2(rig.graph().readout()->text().endsWith(QStringLiteral("\nПримітка: завантажено")),
             qPrintable(rig.graph().readout()->text()));
    const QDateTime first(QDate(2026, 12, 14), QTime(9, 0, 0));
    rig.graph().readout()->showAt(
        QPoint(qRound(rig.chart().xAxis->coordToPixel(key(first))), pos.y()));
    QVERIFY(!rig.graph().readout()->text().contains(QStringLiteral("Примітка")));
    QVERIFY(rig.notePixels() > 100);
}

void TestNotes::aNoteFromTheRecorderShowsInAFollowingWindow() {
    Rig rig;
    // A recorder at work on the simulated pyrometer, its data file opened and followed.
    PyrometerSimulator pyrometer(QStringLiteral(VEZHA_SIM_PATH), {"--value", "1000"});
    QVERIFY2(pyrometer.isRunning(), qPrintable(pyrometer.errorText()));
    const QString base = rig.dir.file("night");
    QProcess recorder;
    recorder.start(QStringLiteral(VEZHA_RECORD_PATH), {"--device", pyrometer.devicePath(), base});
    const auto stopRecorder = qScopeGuard([&recorder] {
        recorder.terminate();
        recorder.waitForFinished(10'000);
    });
    QTRY_VERIFY_WITH_TIMEOUT(Rig::bytesOf(base + ".grf").count('\n') >= 3, 20'000);
    rig.open(base + ".grf");
    QVERIFY(rig.showGraph());
    const int shown = rig.app->graph().count();
    QVERIFY(shown >= 1);
    QCOMPARE(rig.lines().count(), 0);

    QProcess note;
    note.start(QStringLiteral(VEZHA_RECORD_PATH), {"--note", base, QStringLiteral("зразок узято")});
    QVERIFY(note.waitForFinished(30'000));
    QCOMPARE(note.exitCode(), 0);
    QElapsedTimer since;
    since.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.lines().count() == 1, 2000);
    qInfo("the note showed %lld ms after vezha-record --note ended", since.elapsed());
    QCOMPARE(rig.lines().labelOf(0), QStringLiteral("зразок узято"));

    // The recording goes on into the window, and so do the notes, by the data file's name too.
    QTRY_VERIFY_WITH_TIMEOUT(rig.app->graph().count() > shown, 10'000);
    QProcess second;
    second.start(QStringLiteral(VEZHA_RECORD_PATH), {"--note", base + ".grf", "друга"});
    QVERIFY(second.waitForFinished(30'000));
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(rig.lines().count() == 2, 2000);
    QCOMPARE(recorder.state(), QProcess::Running);
}

void TestNotes::spoiledLinesAreToldOnceWithTheirLine() {
    Rig rig;
    const QString file = rig.dir.file("night.grf");
    rig.write(file, cp1251({"15.12.2026", "22:00:00", "1000"}));
    const QString notes = rig.dir.file("night.notes");
    rig.write(notes, "15.12.2026 22:00:00\tok\r\nspoiled\r\n");
    rig.open(file);
    QCOMPARE(rig.lines().count(), 1);
    QCOMPARE(rig.prompts.count("error:"), 1);
    QVERIFY2(rig.prompts.asked.last().contains(notes), qPrintable(rig.prompts.asked.last()));
    QVERIFY2(rig.prompts.errorDetails.last().startsWith(QStringLiteral("Рядок 2: ")),
             qPrintable(rig.prompts.errorDetails.last()));

    // A later note is read; the same spoiled line is not told again.
    rig.write(notes, "15.12.2026 22:00:05\tlater\r\n", QIODevice::Append);
    QTRY_COMPARE(rig.lines().count(), 2);
    QCOMPARE(rig.prompts.count("error:"), 1);
}

QTEST_MAIN(TestNotes)
#include "tst_Notes.moc"
