// What the graph shows of what it cannot draw in place: readings beyond the value axis marked on
// its edges (and named by the readout), outages that break the line, and the count of them on the
// statistics line. Opened from a data file through the main window, or recorded one by one, with
// few points (each drawn) or many (drawn by pixel columns).
#include "AppRig.h"
#include "ChartReadout.h"
#include "Cp1251Bytes.h"
#include "DateTimeNumber.h"
#include "EdgeMarkers.h"
#include "GraphSeries.h"
#include "Readings.h"
#include "ReadingsPlot.h"
#include "SeriesChart.h"
#include "ShownReadings.h"
#include "StatisticsLine.h"
#include "Unit1.h"
#include "Unit6.h"

#include <QAction>
#include <QtTest>

#include <cmath>

namespace {

const QDate kDay(2026, 12, 14);

// Two runs of a reading a second from 09:00:00, ten minutes without readings between them,
// 1000 °C and up; the first run has 65535 in its middle, the second 300.
struct Run {
    QTime time;
    qint32 value;
};
std::vector<Run> twoRuns(int perRun) {
    std::vector<Run> runs;
    for (const QTime start : {QTime(9, 0), QTime(9, 0).addSecs(perRun + 600)})
        for (int i = 0; i < perRun; ++i)
            runs.push_back({start.addSecs(i), 1000 + i % 500});
    runs[std::size_t(perRun / 2)].value = 65535;
    runs[std::size_t(perRun + perRun / 2)].value = 300;
    return runs;
}

double xOf(QTime time) {
    return vezha::DateTimeNumber::fromDate(kDay) + vezha::DateTimeNumber::fromTime(time);
}

// Whether `colour` is drawn at `at` or a pixel to its side (an axis tick may cover one).
bool drawnNear(const QImage& picture, QPoint at, const QColor& colour) {
    for (const int dx : {0, -1, 1})
        if (picture.pixelColor(at + QPoint(dx, 0)) == colour)
            return true;
    return false;
}

bool isNaN(const QPointF& p) {
    return std::isnan(p.x()) || std::isnan(p.y());
}

} // namespace

class TestGraphMarks : public QObject {
    Q_OBJECT
private slots:
    void marksWhatItCannotDrawInPlace_data();
    void marksWhatItCannotDrawInPlace();
};

void TestGraphMarks::marksWhatItCannotDrawInPlace_data() {
    QTest::addColumn<int>("perRun");
    QTest::addColumn<bool>("opened");
    QTest::newRow("opened, each point drawn") << 10 << true;
    QTest::newRow("opened, drawn by columns") << 3000 << true;
    QTest::newRow("recorded, each point drawn") << 10 << false;
    QTest::newRow("recorded, drawn by columns") << 3000 << false;
}

void TestGraphMarks::marksWhatItCannotDrawInPlace() {
    QFETCH(int, perRun);
    QFETCH(bool, opened);
    const std::vector<Run> runs = twoRuns(perRun);
    AppRig rig;
    TForm1& form1 = rig.app->form1();
    TForm6& form6 = rig.app->form6();
    form1.N8->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(&form6));
    if (opened) {
        QStringList lines;
        for (const Run& r : runs)
            lines << kDay.toString(QStringLiteral("dd.MM.yyyy"))
                  << r.time.toString(QStringLiteral("HH:mm:ss")) << QString::number(r.value);
        const QString file = rig.dir.file(QStringLiteral("outage.grf"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cp1251(lines));
        f.close();
        rig.prompts.openAnswers.enqueue(file);
        form1.BitBtn5->click();
        QCOMPARE(rig.prompts.count("error:"), 0);
    } else {
        for (const Run& r : runs) // as the session adds them
            rig.app->readings().append(
                vezha::Readings::make(kDay, r.time, r.value, /*opened=*/false));
    }
    const qsizetype count = qsizetype(runs.size());
    QTRY_COMPARE(rig.app->graph().count(), int(count));

    // The statistics line counts the 65535 among them and the outage, after the usual figures,
    // which leave 65535 out.
    StatisticsLine& stats = *form6.Label_stats;
    QTRY_COMPARE(stats.statistics().count, count);
    QCOMPARE(stats.statistics().gaps, 1);
    QCOMPARE(stats.statistics().outOfRange, 1);
    QVERIFY2(stats.text().endsWith(QStringLiteral(" °C/хв   поза діапазоном: 1   розривів: 1")),
             qPrintable(stats.text()));

    SeriesChart& chart = *form6.Chart1;
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const ReadingsPlot& plot = *chart.plot();

    // The line breaks once, between the last reading before the outage and the first after it.
    const QVector<QPointF>& line = plot.drawnLine();
    const auto nan = std::find_if(line.begin(), line.end(), isNaN);
    QVERIFY(nan != line.end());
    QVERIFY(nan != line.begin() && nan + 1 != line.end());
    QCOMPARE(std::count_if(line.begin(), line.end(), isNaN), 1);
    const double before = chart.xAxis->coordToPixel(xOf(runs[std::size_t(perRun - 1)].time));
    const double after = chart.xAxis->coordToPixel(xOf(runs[std::size_t(perRun)].time));
    QVERIFY2(std::abs((nan - 1)->x() - before) <= 1, qPrintable(QString::number(before)));
    QVERIFY2(std::abs((nan + 1)->x() - after) <= 1, qPrintable(QString::number(after)));
    // Nothing of the line is drawn across the outage.
    const QImage picture = chart.toPixmap().toImage();
    const QRect plotRect = chart.axisRect()->rect();
    const int middle = qRound((before + after) / 2);
    for (int y = plotRect.top(); y <= plotRect.bottom(); ++y) {
        const QColor c = picture.pixelColor(middle, y);
        QVERIFY2(!(c.red() > 200 && c.green() < 120 && c.blue() < 120),
                 qPrintable(QString::number(y)));
    }

    // One mark above and one below, in the points' colour, where the two readings are.
    using Edge = vezha::EdgeMarkers::Edge;
    const quint8 kind = opened ? vezha::Extent::Opened : vezha::Extent::Recorded;
    const auto& marks = plot.drawnMarkers();
    QCOMPARE(marks.size(), std::size_t(2));
    QCOMPARE(marks[0].edge, Edge::Top);
    QCOMPARE(marks[0].value, 65535);
    QCOMPARE(marks[0].kinds, kind);
    QCOMPARE(marks[1].edge, Edge::Bottom);
    QCOMPARE(marks[1].value, 300);
    QCOMPARE(marks[1].kinds, kind);
    const double high = chart.xAxis->coordToPixel(xOf(runs[std::size_t(perRun / 2)].time));
    QVERIFY(std::abs(marks[0].column - std::floor(high)) <= 1);
    const QColor colour = opened ? QColor(Qt::blue) : QColor(Qt::red);
    const QPoint topMark(int(marks[0].column), plotRect.top() + 3);
    QVERIFY(drawnNear(picture, topMark, colour));
    const QPoint bottomMark(int(marks[1].column), plotRect.bottom() - 3);
    QVERIFY(drawnNear(picture, bottomMark, colour));

    // The readout on a mark names the reading's own value.
    ChartReadout& readout = *form6.readout();
    readout.showAt(topMark);
    QVERIFY(readout.isShown());
    QVERIFY2(readout.text().endsWith(QStringLiteral("\n65535 °C")), qPrintable(readout.text()));
    readout.showAt(bottomMark);
    QVERIFY2(readout.text().endsWith(QStringLiteral("\n300 °C")), qPrintable(readout.text()));

    // Zoomed into the first run alone: no outage in view, and only its mark.
    const double halfSecond = 0.5 / 86400;
    chart.setView(
        QCPRange(xOf(QTime(9, 0)) - halfSecond, xOf(QTime(9, 0).addSecs(perRun - 1)) + halfSecond),
        QCPRange(412, 2000));
    chart.replot(QCustomPlot::rpImmediateRefresh);
    QCOMPARE(plot.drawnMarkers().size(), std::size_t(1));
    QTRY_COMPARE(stats.statistics().count, qsizetype(perRun));
    QCOMPARE(stats.statistics().gaps, 0);
    QVERIFY(!stats.text().contains(QStringLiteral("розрив")));
}

QTEST_MAIN(TestGraphMarks)
#include "tst_GraphMarks.moc"
