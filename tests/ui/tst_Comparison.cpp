// A reference run on the graph window: "Графік → Порівняти з..." reads another data file and lays
// it behind the readings, its first reading on the session's first; the readout and the
// statistics line compare with it. Offscreen, with the real windows and a real file.
#include "AppRig.h"
#include "ChartReadout.h"
#include "DateTimeNumber.h"
#include "Readings.h"
#include "ReadingsPlot.h"
#include "ReferenceCurve.h"
#include "ReferenceOpening.h"
#include "ReferenceRunFile.h"
#include "SeriesChart.h"
#include "ShownReadings.h"
#include "StatisticsLine.h"
#include "Unit1.h"
#include "Unit6.h"

#include <QAction>
#include <QtTest>

namespace {

// The session's readings, every ten seconds from 10:20:30, as the record step adds them.
const QDateTime kSessionStart(QDate(2026, 12, 15), QTime(10, 20, 30));
// The good run, weeks earlier at another time of day: a reading every 20 s, rising 1 °C a second,
// so that between its readings the reference is the straight line through them.
const QDateTime kReferenceStart(QDate(2026, 11, 2), QTime(8, 0, 0));

double xAt(int second) {
    return vezha::DateTimeNumber::fromDateTime(kSessionStart.addSecs(second));
}

QPoint pixelOf(const SeriesChart& chart, double x, double y) {
    return QPoint(qRound(chart.xAxis->coordToPixel(chart.displayX(x))),
                  qRound(chart.yAxis->coordToPixel(y)));
}

} // namespace

class TestComparison : public QObject {
    Q_OBJECT
private slots:
    void theReferenceLiesOnTheSessionsStartAndTheReadoutGivesTheDifference();
    void aFileThatCannotServeIsReportedAndTheReferenceBeforeStays();
};

void TestComparison::theReferenceLiesOnTheSessionsStartAndTheReadoutGivesTheDifference() {
    AppRig rig;
    TForm1& form1 = rig.form();
    TForm6& form6 = rig.app->form6();
    ScriptedPrompts graphPrompts;
    form6.setPrompts(&graphPrompts);
    form6.resize(900, 600); // room enough to point at readings ten seconds apart
    form6.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form6));
    SeriesChart& chart = *form6.Chart1;

    // second since the start, reading: the reference there is 1000 + second.
    const std::pair<int, int> session[] = {{0, 1000},  {10, 1013}, {20, 1015},
                                           {30, 1030}, {40, 1040}, {50, 1058}};
    for (const auto& [second, value] : session) {
        const QDateTime at = kSessionStart.addSecs(second);
        rig.app->readings().append(vezha::Readings::make(at.date(), at.time(), value, false));
    }
    const QString reference = rig.dir.file(QStringLiteral("good run.grf"));
    QVERIFY(writeReferenceRun(
        reference, kReferenceStart, 600, [](int second) { return 1000 + second; }, 20));
    const QString graphTitle = form6.windowTitle();

    QAction* remove = form1.findChild<QAction*>(QStringLiteral("N_uncompare"));
    QVERIFY(!remove->isEnabled()); // nothing to remove yet
    graphPrompts.openAnswers.enqueue(reference);
    form1.findChild<QAction*>(QStringLiteral("N_compare"))->trigger();
    QCOMPARE(graphPrompts.asked, QStringList{"open"});
    ReferenceCurve& curve = *form6.referenceCurve();
    QTRY_VERIFY(curve.run());
    QCOMPARE(curve.origin().value_or(0), xAt(0));
    chart.replot();
    // Drawn grey, behind the readings, from the session's first reading on.
    const QVector<QPointF>& drawn = curve.plot()->drawnLine();
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(qRound(drawn.first().x()), pixelOf(chart, xAt(0), 1000).x());
    QCOMPARE(curve.plot()->layer()->index() < chart.plot()->layer()->index(), true);

    ChartReadout& readout = *form6.readout();
    const struct {
        int second;
        const char* text;
    } points[] = {
        // Between two readings of the reference: its straight line.
        {10, "15.12.2026 10:20:40\n1013 °C\nпорівняння 1010 °C, різниця +3 °C"},
        // On one of its readings, below it.
        {20, "15.12.2026 10:20:50\n1015 °C\nпорівняння 1020 °C, різниця %1 °C"},
        {50, "15.12.2026 10:21:20\n1058 °C\nпорівняння 1050 °C, різниця +8 °C"},
    };
    for (const auto& p : points) {
        readout.showAt(pixelOf(chart, xAt(p.second), 1020));
        QVERIFY(readout.isShown());
        // Signed as the regional settings sign numbers.
        QCOMPARE(readout.text(), QString::fromUtf8(p.text).replace(QStringLiteral("%1"),
                                                                   QLocale().negativeSign() + "5"));
    }
    // The largest in view, with its time; zoomed onto the first half minute, the one there.
    StatisticsLine& line = *form6.Label_stats;
    QTRY_VERIFY(line.deviation().has_value());
    QCOMPARE(line.deviation()->largest, 8.0);
    QVERIFY2(line.text().contains(QStringLiteral("найбільше відхилення +8 °C (10:21:20)")),
             qPrintable(line.text()));
    chart.setView(QCPRange(xAt(-1), xAt(25)), QCPRange(412, 2000));
    QTRY_VERIFY2(line.text().contains(QStringLiteral("найбільше відхилення %1 °C (10:20:50)")
                                          .arg(QLocale().negativeSign() + "5")),
                 qPrintable(line.text()));
    // A reading recorded goes into the figures as it comes.
    chart.showDefaultView();
    rig.app->readings().append(
        vezha::Readings::make(kSessionStart.date(), kSessionStart.time().addSecs(60), 1072, false));
    QTRY_VERIFY2(line.text().contains(QStringLiteral("найбільше відхилення +12 °C (10:21:30)")),
                 qPrintable(line.text()));

    // Removed: the readout and the line as they were, the window's title untouched.
    QVERIFY(remove->isEnabled());
    remove->trigger();
    QVERIFY(!remove->isEnabled());
    QVERIFY(!curve.run());
    QVERIFY(!curve.plot());
    readout.showAt(pixelOf(chart, xAt(10), 1020));
    QCOMPARE(readout.text(), QStringLiteral("15.12.2026 10:20:40\n1013 °C"));
    QTRY_VERIFY(!line.text().contains(QStringLiteral("відхилення")));
    QCOMPARE(form6.windowTitle(), graphTitle);
    QCOMPARE(rig.prompts.asked, QStringList());
}

void TestComparison::aFileThatCannotServeIsReportedAndTheReferenceBeforeStays() {
    AppRig rig;
    TForm6& form6 = rig.app->form6();
    ScriptedPrompts graphPrompts;
    form6.setPrompts(&graphPrompts);
    const QString good = rig.dir.file(QStringLiteral("good.grf"));
    QVERIFY(writeReferenceRun(good, kReferenceStart, 60, [](int) { return 1000; }));
    form6.compareWithFile(good);
    QTRY_VERIFY(form6.referenceCurve()->run());
    const vezha::ReferenceRun* before = form6.referenceCurve()->run();

    const QString missing = rig.dir.file(QStringLiteral("missing.grf"));
    form6.compareWithFile(missing);
    QTRY_COMPARE(graphPrompts.count(QStringLiteral("error:")), 1);
    QVERIFY2(graphPrompts.asked.last().contains(missing), qPrintable(graphPrompts.asked.last()));
    QCOMPARE(form6.referenceCurve()->run(), before);

    // Cancelled: nothing asked further, nothing changed.
    form6.compareWith();
    QCOMPARE(graphPrompts.asked.last(), QStringLiteral("open"));
    QCOMPARE(form6.referenceCurve()->run(), before);
}

QTEST_MAIN(TestComparison)
#include "tst_Comparison.moc"
