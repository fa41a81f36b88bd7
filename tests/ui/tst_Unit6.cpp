// The graph window: points in x order with their labels and colours, the fixed vertical range,
// clearing, and hiding by the title-bar button.
#include "AppRig.h"
#include "DateSeparatorRule.h"
#include "GraphSeries.h"
#include "Readings.h"
#include "ReadingsPlot.h"
#include "SeriesChart.h"
#include "ShownReadings.h"
#include "TextFormats.h"
#include "Unit1.h"
#include "Unit6.h"

#include <QAction>
#include <QTabWidget>
#include <QtTest>

using vezha::GraphSeries;

namespace {

struct Rig {
    FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0))};
    vezha::DateSeparatorRule rule;
    vezha::TextFormats formats{testLocale(), rule};
    vezha::Readings readings{formats};
    vezha::GraphSeries series{readings};
    TForm6 form{series, formats, clock};

    SeriesChart& chart() { return *form.Chart1; }
    // A recorded reading (red), or one opened from a file (blue).
    void add(double x, qint32 y, bool opened = false) {
        readings.append(ShownReadings::at(x, y, opened));
    }
    void replace(const QList<QPair<double, qint32>>& points, bool opened = true) {
        vezha::Readings::Set set;
        for (const auto& [x, y] : points)
            set.readings.push_back(ShownReadings::at(x, y, opened));
        readings.replace(std::move(set));
    }
    // Where the chart draws the points, in order.
    QList<QPair<double, double>> lineData() {
        QList<QPair<double, double>> out;
        for (qsizetype i = 0; i < series.count(); ++i)
            out << qMakePair(chart().keyOf(i), series.y(i));
        return out;
    }
    QColor colourAt(double x, double y) {
        const QImage image = chart().toPixmap().toImage();
        return image.pixelColor(int(chart().xAxis->coordToPixel(x)),
                                int(chart().yAxis->coordToPixel(y)));
    }
    // Draws now and returns what the horizontal axis shows: label per position.
    QMap<double, QString> axisLabels() {
        chart().replot();
        chart().replot(); // the second pass lays the labels out for the settled axis width
        QMap<double, QString> out;
        const auto ticks = chart().xAxis->tickVector();
        const auto labels = chart().xAxis->tickVectorLabels();
        for (int i = 0; i < ticks.size(); ++i)
            out.insert(ticks[i], labels[i]);
        return out;
    }
};

} // namespace

class TestUnit6 : public QObject {
    Q_OBJECT
private slots:
    void windowSettings();
    void pointsComeOutSorted_data();
    void pointsComeOutSorted();
    void labelsAndColoursStayWithTheirPoints();
    void labelsNeverOverlap();
    void pointsAtOrBelowZeroStayAtTheLeftEdge();
    void clearAndReplaceEmptyOrRefill();
    void verticalRangeStaysFixed();
    void closingByTitleBarUnchecksMenuWithinOneTick();
    void millionPointsLoadAtOnce();
    void readingsAfterALoadedFileKeepTheLineInOrder();
    void manyPointsAreDrawnWhereTheyAre();
};

void TestUnit6::windowSettings() {
    Rig rig;
    QCOMPARE(rig.form.windowTitle(), QStringLiteral("15.12.2026"));
    QCOMPARE(rig.form.size(), QSize(624, 392));
    QCOMPARE(rig.form.pos(), QPoint(318, 152));
    QVERIFY(!rig.form.isVisible());
    QCOMPARE(rig.form.PageControl_graf->count(), 1);
    QCOMPARE(rig.form.PageControl_graf->currentWidget(), rig.form.TabSheet_graf);
    QCOMPARE(rig.form.PageControl_graf->tabText(0), QStringLiteral("Графік"));
    QVERIFY(rig.form.TabSheet_graf->isAncestorOf(rig.form.Chart1));
    QVERIFY(!rig.chart().legend->visible());
    QCOMPARE(rig.chart().xAxis->scaleType(), QCPAxis::stLogarithmic);
    QCOMPARE(rig.chart().plot()->pen().color(), QColor(Qt::red));

    // With no readings: empty axes, the vertical one from 412 to 2000.
    rig.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form));
    QVERIFY(rig.axisLabels().isEmpty());
    QCOMPARE(rig.chart().yAxis->range(), QCPRange(412, 2000));
    // The horizontal axis ends at 95 % of the chart's width.
    const QRect axes = rig.chart().axisRect()->rect();
    QVERIFY(qAbs(axes.right() - rig.chart().width() * 0.95) <= 2);
}

void TestUnit6::pointsComeOutSorted_data() {
    QTest::addColumn<QList<double>>("xs");
    QTest::newRow("in order") << QList<double>{0.1, 0.2, 0.3, 0.4};
    QTest::newRow("reversed") << QList<double>{0.4, 0.3, 0.2, 0.1};
    QTest::newRow("shuffled") << QList<double>{0.3, 0.1, 0.4, 0.2};
    QTest::newRow("readings after a loaded file") << QList<double>{46000.5, 46000.6, 0.25, 0.75};
}

void TestUnit6::pointsComeOutSorted() {
    QFETCH(QList<double>, xs);
    Rig rig;
    QList<QPair<double, double>> expected;
    for (double x : xs) {
        rig.add(x, qint32(1000 + x * 10));
        expected << qMakePair(x, double(qint32(1000 + x * 10)));
    }
    std::sort(expected.begin(), expected.end());
    QCOMPARE(rig.lineData(), expected);
}

void TestUnit6::labelsAndColoursStayWithTheirPoints() {
    Rig rig;
    rig.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form));
    // Far enough apart on the logarithmic axis for all three labels to fit.
    rig.add(0.5, 900);
    rig.add(46001.25, 1500, true);
    rig.add(0.01, 700);

    const QMap<double, QString> labels = rig.axisLabels();
    QCOMPARE(labels.value(0.01), QStringLiteral("00:14:24"));
    QCOMPARE(labels.value(0.5), QStringLiteral("12:00:00"));
    QCOMPARE(labels.value(46001.25), QStringLiteral("10.12.2025 06:00:00"));

    // Each square in its point's colour: recorded red, opened blue.
    rig.chart().replot();
    QCOMPARE(rig.colourAt(0.01, 700), QColor(Qt::red));
    QCOMPARE(rig.colourAt(0.5, 900), QColor(Qt::red));
    QCOMPARE(rig.colourAt(46001.25, 1500), QColor(Qt::blue));
}

void TestUnit6::labelsNeverOverlap() {
    Rig rig;
    rig.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form));
    QList<QPair<double, qint32>> points;
    for (int i = 1; i <= 20000; ++i)
        points.append({i / 20001.0, 1000});
    rig.replace(points, false);

    const QMap<double, QString> labels = rig.axisLabels();
    QVERIFY(labels.size() >= 2);
    const QFontMetrics metrics(rig.chart().xAxis->tickLabelFont());
    const int width = metrics.horizontalAdvance(QStringLiteral("00:00:00"));
    double previous = -1e9;
    for (double key : labels.keys()) {
        const double pixel = rig.chart().xAxis->coordToPixel(key);
        QVERIFY2(pixel - previous > width, qPrintable(QString::number(pixel)));
        previous = pixel;
    }
}

void TestUnit6::pointsAtOrBelowZeroStayAtTheLeftEdge() {
    Rig rig;
    rig.add(0.5, 1000);
    rig.add(0.0, 800);
    QCOMPARE(rig.series.count(), 2);
    auto data = rig.lineData();
    QCOMPARE(data.size(), 2);
    QCOMPARE(data[0], qMakePair(0.5, 800.0)); // drawn at the smallest positive x
    QCOMPARE(data[1], qMakePair(0.5, 1000.0));

    // A smaller positive x moves the edge, and the point at zero with it.
    rig.add(0.25, 900);
    data = rig.lineData();
    QCOMPARE(data.first(), qMakePair(0.25, 800.0));
    QVERIFY(rig.chart().xAxis->range().lower > 0);
    QVERIFY(rig.chart().xAxis->range().lower <= 0.25);
}

void TestUnit6::clearAndReplaceEmptyOrRefill() {
    Rig rig;
    rig.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form));
    rig.add(0.5, 1000);
    rig.add(46000.5, 1100, true);
    rig.readings.clear();
    QVERIFY(rig.lineData().isEmpty());
    rig.chart().replot();
    QVERIFY(rig.axisLabels().isEmpty());

    rig.replace({{46000.7, 1200}, {46000.6, 1300}});
    QCOMPARE(rig.lineData(), (QList<QPair<double, double>>{{46000.6, 1300.0}, {46000.7, 1200.0}}));
    QCOMPARE(rig.colourAt(46000.6, 1300), QColor(Qt::blue));
}

void TestUnit6::verticalRangeStaysFixed() {
    Rig rig;
    rig.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form));
    rig.add(0.1, 100);  // below the drawn range, still kept
    rig.add(0.2, 5000); // above it
    rig.add(0.3, 1000);
    rig.chart().replot();
    QCOMPARE(rig.chart().yAxis->range(), QCPRange(412, 2000));
    QCOMPARE(rig.lineData().size(), 3);
    QVERIFY(rig.chart().xAxis->range().contains(0.1));
    QVERIFY(rig.chart().xAxis->range().contains(0.3));
}

void TestUnit6::closingByTitleBarUnchecksMenuWithinOneTick() {
    AppRig rig;
    TForm1& form1 = rig.app->form1();
    TForm6& form6 = rig.app->form6();

    form1.N8->trigger();
    QVERIFY(form6.isVisible());
    QVERIFY(form6.close());
    QVERIFY(!form6.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!form1.N8->isChecked(), 400);
    // The window lives on: points added meanwhile are there when it is shown again.
    rig.app->readings().append(ShownReadings::at(0.5, 1000));
    form1.N8->trigger();
    QVERIFY(form6.isVisible());
    QCOMPARE(rig.app->graph().count(), 1);
    QVERIFY(form6.Chart1->xAxis->range().contains(0.5));
}

// Not a timing check: a loaded file of a million readings must go in as one data set, and the
// window must still draw it.
void TestUnit6::millionPointsLoadAtOnce() {
    Rig rig;
    rig.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form));
    vezha::Readings::Set set;
    for (int i = 0; i < 1000000; ++i)
        set.readings.push_back(ShownReadings::at(46000 + i / 86400.0, 500 + i % 1500, true));
    QSignalSpy replots(&rig.chart(), &QCustomPlot::afterReplot);
    rig.readings.replace(std::move(set));
    QCOMPARE(rig.series.count(), 1000000);
    QTRY_VERIFY(replots.count() >= 1);
    // Whatever replot the data set asked for is queued by now: a call queued after it comes last.
    bool drained = false;
    QMetaObject::invokeMethod(
        &rig.form, [&drained] { drained = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(drained);
    QVERIFY(replots.count() <= 3);
    QVERIFY(rig.axisLabels().size() >= 1);
}

// Readings taken after a file was opened sort before all of its points; the line must take them
// in the same order as the series, wherever they go in.
void TestUnit6::readingsAfterALoadedFileKeepTheLineInOrder() {
    Rig rig;
    QList<QPair<double, qint32>> points;
    for (int i = 0; i < 1000; ++i)
        points.append({46000 + i / 1000.0, 1000});
    rig.replace(points);
    for (double x : {0.3, 0.1, 0.2, 0.4, 0.35})
        rig.add(x, 700);

    const auto line = rig.lineData();
    QCOMPARE(line.size(), 1005);
    QVERIFY(std::is_sorted(line.begin(), line.end()));
    QCOMPARE(line[4].first, 0.4);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(rig.series.colour(i), GraphSeries::SeriesColour);
    QCOMPARE(rig.series.colour(5), GraphSeries::Blue);
}

// Far more points than pixels are drawn by pixel columns: every point must still show, in its
// colour, and nothing where there is none.
void TestUnit6::manyPointsAreDrawnWhereTheyAre() {
    Rig rig;
    rig.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form));
    QList<QPair<double, qint32>> points;
    const int count = 20000;
    for (int i = 0; i < count; ++i)
        points.append({46000 + i / double(count), i < count / 2 ? 800 : 1600});
    rig.replace(points);
    rig.chart().replot();
    QVERIFY(count > 4 * rig.chart().axisRect()->width());

    const QImage image = rig.chart().toPixmap().toImage();
    const auto colourAt = [&](double x, double y) {
        return image.pixelColor(int(rig.chart().xAxis->coordToPixel(x)),
                                int(rig.chart().yAxis->coordToPixel(y)));
    };
    QCOMPARE(colourAt(46000.25, 800), QColor(Qt::blue));
    QCOMPARE(colourAt(46000.75, 1600), QColor(Qt::blue));
    QCOMPARE(colourAt(46000.25, 1600), QColor(Qt::white));
    QCOMPARE(colourAt(46000.75, 800), QColor(Qt::white));
}

QTEST_MAIN(TestUnit6)
#include "tst_Unit6.moc"
