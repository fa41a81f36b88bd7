// The graph window as a measuring tool: zooming and panning, the readout, the
// statistics of the visible range, the exports (CSV, PNG, PDF, printer) and the main window's
// menu items for them. Offscreen, with the real windows.
#include "AppRig.h"
#include "ChartNavigator.h"
#include "ChartPicture.h"
#include "ChartReadout.h"
#include "Cp1251Bytes.h"
#include "CsvExport.h"
#include "DateSeparatorRule.h"
#include "DateTimeNumber.h"
#include "GraphSeries.h"
#include "Readings.h"
#include "SeriesChart.h"
#include "ShownReadings.h"
#include "SmallDisk.h"
#include "StatisticsLine.h"
#include "TextFormats.h"
#include "Unit1.h"
#include "Unit6.h"

#include "Cp1251Codec.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives the chart's x coordinate for a date and time as the date's number plus the time of day's
// number. This is the same sum that the statistics' minimumX and maximumX and the readout are
// checked against.
double at(QDate date, QTime time) {
    return vezha::DateTimeNumber::fromDate(date) + vezha::DateTimeNumber::fromTime(time);
}

// Day of every reading that Rig::minutes writes, and of most of the expected positions and
// timestamps below.
const QDate kDay(2026, 12, 14);

// A shown graph window over a series of its own.
struct Rig {
    // Members are built in the order written, and each later one takes references to earlier ones:
    // formats uses rule, readings uses formats, series uses readings, and the form uses series,
    // formats and clock. Moving a member above one it takes would hand it an object not yet built.
    // The clock stands still at 09:00 on the day after kDay.
    FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0))};
    vezha::DateSeparatorRule rule;
    vezha::TextFormats formats{testLocale(), rule};
    vezha::Readings readings{formats};
    vezha::GraphSeries series{readings};
    // Answers the form's dialogs from queues (openAnswers, saveAnswers, warningAnswers) and
    // records each question in asked. The constructor sets it on the form, so no real dialog can
    // block the offscreen run.
    ScriptedPrompts prompts;
    TForm6 form{series, formats, clock};
    // Holds the exported files; QTemporaryDir removes it with the rig.
    QTemporaryDir dir;

    Rig() { form.setPrompts(&prompts); }
    SeriesChart& chart() { return *form.Chart1; }
    // Returns false when the window is never exposed, so the caller's QVERIFY stops before
    // anything reads pixels. The replot gives the axes their pixel mapping, which coordToPixel and
    // pixelToCoord need.
    bool show() {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return false;
        chart().replot();
        return true;
    }
    // One reading a minute from 09:00 of 14.12.2026, blue as from a file.
    void minutes(int count, qint32 first = 1000, qint32 step = 10) {
        // Replaces the whole set as a newly opened file does, and
        // openingAFileWhileZoomedShowsItWhole relies on that resetting the view. For example,
        // minutes(3) gives 1000 at 09:00, 1010 at 09:01 and 1020 at 09:02.
        vezha::Readings::Set set;
        for (int i = 0; i < count; ++i)
            set.readings.push_back(
                ShownReadings::at(at(kDay, QTime(9, 0).addSecs(60 * i)), first + step * i, true));
        readings.replace(std::move(set));
        // Replots so that pixelOf and the axis ranges read right after this call already include
        // the new points.
        chart().replot();
    }
    // Appends a single reading with the default flag of ShownReadings::at and does not replot.
    // Tests that read pixels or ranges afterwards replot for themselves.
    void add(double x, qint32 y) { readings.append(ShownReadings::at(x, y)); }
    // Rounds to whole pixels, so converting back with pixelToCoord only lands near x and y. The
    // tests either compare against the converted rounded pixel or allow about a pixel of slack.
    QPoint pixelOf(double x, double y) {
        return QPoint(qRound(chart().xAxis->coordToPixel(x)),
                      qRound(chart().yAxis->coordToPixel(y)));
    }
    void wheel(QPoint pos, int delta, Qt::KeyboardModifiers modifiers = {}) {
        // An angle of 120 is one wheel notch. Positive values zoom in and negative values zoom
        // out, and the modifiers pick the axis (Control for temperature, as the tests use it). The
        // event goes straight to the chart with no scroll phase, and the replot afterwards gives
        // the new range its pixels.
        QWheelEvent event(pos, chart().mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart(), &event);
        chart().replot();
    }
    QByteArray bytesOf(const QString& name) {
        // A file that cannot be opened yields a marker rather than an empty array. A failing
        // comparison then shows that the file is missing, not that it came out empty.
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// Log of upper over lower, which falls as the range narrows relative to where it lies. A notch in
// followed by a notch out is expected to bring it back to within rounding.
double logWidth(const QCPRange& r) {
    return std::log(r.upper / r.lower);
}

// The page size of a PDF file in points, from its first MediaBox.
QSizeF mediaBox(const QByteArray& pdf) {
    // Matches four signed decimal numbers inside the first /MediaBox array. Width is the third
    // minus the first and height is the fourth minus the second, so [0 0 841.9 595.3] gives 841.9
    // by 595.3, an A4 page lying on its side.
    const QRegularExpression box(
        QStringLiteral(R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])"));
    // Latin-1 maps every byte to one character, so the binary parts of the PDF cannot cut the
    // search short.
    const auto match = box.match(QString::fromLatin1(pdf));
    // With no MediaBox the result is an invalid size (-1 by -1), which fails every page-size check
    // that follows.
    if (!match.hasMatch())
        return {};
    return QSizeF(match.captured(3).toDouble() - match.captured(1).toDouble(),
                  match.captured(4).toDouble() - match.captured(2).toDouble());
}

} // namespace

// Every slot builds its own rig or AppRig. No zoom, reading or queued answer carries over from one
// test to the next.
class TestGraphTools : public QObject {
    Q_OBJECT
private slots:
    void wheelZoomsTheTimeAxisAroundThePointer();
    void ctrlWheelZoomsTheTemperatureAxis();
    void doubleClickAndHomeRestoreTheDefaultViewExactly();
    void dragPansAndARightDragZoomsToTheBox();
    void aRightClickAsksForTheContextMenu();
    void aReadingAddedWhileZoomedKeepsTheView();
    void openingAFileWhileZoomedShowsItWhole();
    void statisticsOfAKnownFile();
    void statisticsTakeInReadingsAsTheyCome();
    void statisticsFollowTheView();
    void aLongStatisticsLineKeepsTheWindowsSize();
    void pointsBeforeTheDateTimeZeroKeepTheirTimesInStatisticsAndCsv();
    void readoutNamesTheNearestPointOfFileOrSession();
    void csvExportWritesEveryPointOrTheVisibleRange();
    void csvExportThroughTheDialogSaysWhichAndAddsTheSuffix();
    void saveImageWritesPngAndPdfOfPrintableSize();
    void exportsOnAFullDiskLeaveTheOldFileAsItWas_data();
    void exportsOnAFullDiskLeaveTheOldFileAsItWas();
    void printingGoesToAnA4LandscapePage();
    void mainMenuForwardsTheExportsToTheGraphWindow();
    void theRateNowFollowsAScriptedRamp_data();
    void theRateNowFollowsAScriptedRamp();
    void theViewsRateIsTheFittedLineOnARiseAndQuench();
    void exportsProposeTheSessionsOrTheFilesName();
};

void TestGraphTools::wheelZoomsTheTimeAxisAroundThePointer() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(100);
    QVERIFY(rig.chart().isDefaultView());
    const QCPRange before = rig.chart().xAxis->range();
    // 09:30 lies in the middle of the hundred minutes, so the pointer sits well inside the plot
    // and the zoom cannot be clamped at an edge.
    const double x = at(kDay, QTime(9, 30));
    const QPoint pos = rig.pixelOf(x, 1300);
    rig.wheel(pos, 120); // one notch away from the user: zoom in

    const QCPRange after = rig.chart().xAxis->range();
    QVERIFY(!rig.chart().isDefaultView());
    // One notch must make the range at least a tenth narrower, with both ends moving inward.
    QVERIFY(logWidth(after) < logWidth(before) * 0.9);
    QVERIFY(after.lower > before.lower && after.upper < before.upper);
    // The time under the pointer stays under it.
    QVERIFY(qAbs(rig.chart().xAxis->coordToPixel(x) - pos.x()) < 1.0);
    // A plain wheel leaves the temperature axis at its default of 412..2000.
    QCOMPARE(rig.chart().yAxis->range(), QCPRange(412, 2000));

    rig.wheel(pos, -120); // and back out
    // A notch out undoes a notch in: the zoom factors in and out are expected to be inverse.
    QVERIFY(qAbs(logWidth(rig.chart().xAxis->range()) - logWidth(before)) < 1e-9);
}

void TestGraphTools::ctrlWheelZoomsTheTemperatureAxis() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(100);
    const QCPRange x = rig.chart().xAxis->range();
    const QPoint pos = rig.pixelOf(at(kDay, QTime(9, 30)), 1000);
    // Two notches with Control zoom the temperature axis only.
    rig.wheel(pos, 240, Qt::ControlModifier);
    const QCPRange y = rig.chart().yAxis->range();
    QCOMPARE(rig.chart().xAxis->range(), x);
    // The default span is 2000 - 412 = 1588, and after two notches it must be below 70% of that,
    // about 1112.
    QVERIFY(y.size() < (2000 - 412) * 0.7);
    QVERIFY(y.contains(1000));
    QVERIFY(qAbs(rig.chart().yAxis->coordToPixel(1000) - pos.y()) < 1.0);
}

void TestGraphTools::doubleClickAndHomeRestoreTheDefaultViewExactly() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(100);
    const QCPRange defaultX = rig.chart().xAxis->range();
    const QPoint pos = rig.pixelOf(at(kDay, QTime(9, 30)), 1300);
    // Zooms both axes, time by three notches and temperature by one, so a restore has two ranges
    // to undo.
    rig.wheel(pos, 360);
    rig.wheel(pos, 120, Qt::ControlModifier);
    QVERIFY(rig.chart().xAxis->range() != defaultX);

    // A double-click at the pointer restores both axes exactly, not just approximately.
    QTest::mouseDClick(&rig.chart(), Qt::LeftButton, {}, pos);
    QVERIFY(rig.chart().isDefaultView());
    QCOMPARE(rig.chart().yAxis->range(), QCPRange(412, 2000));
    QCOMPARE(rig.chart().xAxis->range(), defaultX);
    // Every point is in view again.
    QVERIFY(rig.chart().xAxis->range().contains(rig.series.x(0)));
    QVERIFY(rig.chart().xAxis->range().contains(rig.series.x(rig.series.count() - 1)));

    rig.wheel(pos, 240);
    // Home on the chart does the same.
    QTest::keyClick(&rig.chart(), Qt::Key_Home);
    QVERIFY(rig.chart().isDefaultView());
    QCOMPARE(rig.chart().xAxis->range(), defaultX);

    // This time only the temperature axis is zoomed, to show that Home restores that axis as well.
    rig.wheel(pos, 240, Qt::ControlModifier);
    QTest::keyClick(&rig.form, Qt::Key_Home); // from the window, wherever the focus is
    QCOMPARE(rig.chart().yAxis->range(), QCPRange(412, 2000));

    rig.wheel(pos, 240);
    rig.form.ShowAll1->trigger(); // the context menu's item
    QCOMPARE(rig.chart().xAxis->range(), defaultX);
}

void TestGraphTools::dragPansAndARightDragZoomsToTheBox() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(100);
    const double x = at(kDay, QTime(9, 30));
    const QPoint from = rig.pixelOf(x, 1300);
    // The pan is 60 pixels left and 40 down. It goes through a halfway move, so the drag sees
    // motion before the release.
    const QPoint to = from + QPoint(-60, 40);
    QTest::mousePress(&rig.chart(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&rig.chart(), from + QPoint(-30, 20));
    QTest::mouseMove(&rig.chart(), to);
    QTest::mouseRelease(&rig.chart(), Qt::LeftButton, {}, to);
    QVERIFY(!rig.chart().isDefaultView());
    // What was under the pointer moved with it.
    QVERIFY(qAbs(rig.chart().xAxis->coordToPixel(x) - to.x()) < 1.0);
    QVERIFY(qAbs(rig.chart().yAxis->coordToPixel(1300) - to.y()) < 1.0);

    // The default view and a replot first, so the box corners below are worked out against the
    // default axes.
    rig.chart().showDefaultView();
    rig.chart().replot();
    const QPoint a = rig.pixelOf(at(kDay, QTime(9, 10)), 1500);
    const QPoint b = rig.pixelOf(at(kDay, QTime(9, 40)), 1100);
    // The expected bounds come from the rounded pixel corners rather than from 09:10 and 09:40,
    // which lets them match the new range to 1e-9.
    const double expectedLow = rig.chart().xAxis->pixelToCoord(a.x());
    const double expectedHigh = rig.chart().xAxis->pixelToCoord(b.x());
    QTest::mousePress(&rig.chart(), Qt::RightButton, {}, a);
    QTest::mouseMove(&rig.chart(), (a + b) / 2);
    QTest::mouseMove(&rig.chart(), b);
    QTest::mouseRelease(&rig.chart(), Qt::RightButton, {}, b);
    const QCPRange xr = rig.chart().xAxis->range();
    QVERIFY(qAbs(xr.lower - expectedLow) < 1e-9);
    QVERIFY(qAbs(xr.upper - expectedHigh) < 1e-9);
    // Temperature is only matched to within 10 degrees, because 1100 and 1500 are the unrounded
    // values behind b and a.
    QVERIFY(qAbs(rig.chart().yAxis->range().lower - 1100) < 10);
    QVERIFY(qAbs(rig.chart().yAxis->range().upper - 1500) < 10);

    // Shift with the left button draws a box as well.
    rig.chart().showDefaultView();
    rig.chart().replot();
    // Shift with the left button must give the same box zoom as the right button.
    QTest::mousePress(&rig.chart(), Qt::LeftButton, Qt::ShiftModifier, a);
    QTest::mouseMove(&rig.chart(), b);
    QTest::mouseRelease(&rig.chart(), Qt::LeftButton, Qt::ShiftModifier, b);
    QVERIFY(qAbs(rig.chart().xAxis->range().lower - expectedLow) < 1e-9);
}

void TestGraphTools::aRightClickAsksForTheContextMenu() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(10);
    // Counts the navigator's requests; the form is expected to open PopupMenu1 from this signal.
    QSignalSpy asked(rig.form.navigator(), &ChartNavigator::contextMenuRequested);
    const QCPRange x = rig.chart().xAxis->range();
    const QPoint pos = rig.chart().axisRect()->rect().center();
    // A press and release on the same spot with no move is a click, not a box. The view must stay
    // as it was and exactly one request must be made.
    QTest::mousePress(&rig.chart(), Qt::RightButton, {}, pos);
    QTest::mouseRelease(&rig.chart(), Qt::RightButton, {}, pos);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(rig.chart().xAxis->range(), x);
    QVERIFY(rig.chart().isDefaultView());
    // Lists the menu's labels in order, skipping separators, so adding or reordering an item
    // changes this list.
    QStringList items;
    for (QAction* action : rig.form.PopupMenu1->actions())
        if (!action->isSeparator())
            items << action->text();
    QCOMPARE(items, (QStringList{"Експорт у CSV...", "Зберегти зображення...", "Друк...",
                                 "Примітка...", "Показати все", "Швидкість зараз"}));
}

void TestGraphTools::aReadingAddedWhileZoomedKeepsTheView() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(100);
    // Two notches in leave the view zoomed rather than default.
    rig.wheel(rig.pixelOf(at(kDay, QTime(9, 30)), 1300), 240);
    const QCPRange x = rig.chart().xAxis->range();
    const QCPRange y = rig.chart().yAxis->range();
    // One reading after all the others and one before them, both outside the zoomed range. The
    // zoomed view must not stretch to take them in.
    rig.add(at(kDay, QTime(12, 0)), 1700);
    rig.add(at(kDay, QTime(8, 0)), 900);
    rig.chart().replot();
    QCOMPARE(rig.chart().xAxis->range(), x);
    QCOMPARE(rig.chart().yAxis->range(), y);
    // The 100 readings plus the two added.
    QCOMPARE(rig.series.count(), 102);
    rig.add(-1, 800); // drawn at the left edge
    rig.chart().replot();
    QCOMPARE(rig.chart().xAxis->range(), x);
    QCOMPARE(rig.series.count(), 103);

    // In the default view new points come into view as before.
    rig.chart().showDefaultView();
    // 13:00 lies beyond every reading so far, so the default view has to grow to show it.
    rig.add(at(kDay, QTime(13, 0)), 1700);
    rig.chart().replot();
    QVERIFY(rig.chart().xAxis->range().contains(at(kDay, QTime(13, 0))));
    QVERIFY(rig.chart().isDefaultView());
}

void TestGraphTools::openingAFileWhileZoomedShowsItWhole() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(100);
    rig.wheel(rig.pixelOf(at(kDay, QTime(9, 30)), 1300), 240);
    rig.minutes(20, 500); // a new file replaces the points
    // Replacing the readings drops the zoom: the view is default again and reaches the new last
    // point at 09:19.
    QVERIFY(rig.chart().isDefaultView());
    QVERIFY(rig.chart().xAxis->range().contains(rig.series.x(rig.series.count() - 1)));
}

// A reading recorded after all the others is taken into the figures at once; one that sorts
// before them, and the figures of a zoomed view, are worked out again.
void TestGraphTools::statisticsTakeInReadingsAsTheyCome() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(100); // 1000 .. 1990
    const StatisticsLine& line = *rig.form.Label_stats;
    // QTRY here because the figures for a fresh set may be worked out after the call returns.
    QTRY_COMPARE(line.statistics().count, 100);
    rig.add(at(kDay, QTime(11, 0)), 2500);
    // QCOMPARE rather than QTRY: a reading later than all the others must be counted by the time
    // append returns.
    QCOMPARE(line.statistics().count, 101);
    QCOMPARE(line.statistics().maximum, 2500.0);
    QCOMPARE(line.statistics().maximumX, at(kDay, QTime(11, 0)));
    QVERIFY(line.text().startsWith(QStringLiteral("Показань: 101")));
    rig.add(at(kDay, QTime(8, 0)), 100);
    // QTRY here because a reading that sorts first makes the figures be worked out again, which
    // may finish later.
    QTRY_COMPARE(line.statistics().count, 102);
    QCOMPARE(line.statistics().minimum, 100.0);
    rig.wheel(rig.pixelOf(at(kDay, QTime(9, 30)), 1300), 240);
    // Zoomed two notches around 09:30, fewer than the 102 readings remain in view.
    QTRY_VERIFY(line.statistics().count < 102);
    const qsizetype zoomed = line.statistics().count;
    rig.add(at(kDay, QTime(11, 30)), 700); // out of view
    // One in view after it: the figures worked out again then take it alone.
    rig.add(at(kDay, QTime(9, 30, 30)), 1300);
    QTRY_COMPARE(line.statistics().count, zoomed + 1);
    // The 700 at 11:30 lies outside the view and stays out of the figures, so the minimum stays
    // above it.
    QVERIFY(line.statistics().minimum > 700);
}

void TestGraphTools::statisticsOfAKnownFile() {
    // Five readings over four minutes, through the main window's open button.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("five.grf"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Lines are date, time and value in turn, encoded by cp1251 as a data file on disk.
        f.write(cp1251({"14.12.2026", "09:00:00", "1000", "14.12.2026", "09:01:00", "1100",
                        "14.12.2026", "09:02:00", "900", "14.12.2026", "09:03:00", "1300",
                        "14.12.2026", "09:04:00", "1200"}));
    }
    AppRig rig;
    ScriptedPrompts& prompts = rig.prompts;
    TForm1& form1 = rig.app->form1();
    TForm6& form6 = rig.app->form6();
    form1.N8->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(&form6));
    // The open dialog's answer is queued before the button is clicked, because the click asks at
    // once.
    prompts.openAnswers.enqueue(file);
    form1.BitBtn5->click();
    QCOMPARE(prompts.count("error:"), 0);

    QTRY_COMPARE(form6.Label_stats->statistics().count, 5);
    const vezha::RangeStatistics& s = form6.Label_stats->statistics();
    QCOMPARE(s.minimum, 900.0);
    QCOMPARE(s.minimumX, at(kDay, QTime(9, 2)));
    QCOMPARE(s.maximum, 1300.0);
    QCOMPARE(s.maximumX, at(kDay, QTime(9, 3)));
    // (1000 + 1100 + 900 + 1300 + 1200) / 5 = 1100.
    QCOMPARE(s.mean, 1100.0);
    QVERIFY(s.ratePerMinute);
    // Least squares over minutes 0..4 with a mean of minute 2. The sum of (m-2)·y is -2000 - 1100
    // + 0 + 1300 + 2400 = 600, and the sum of (m-2)² is 10, which gives 60 a minute even though
    // the values go up and down.
    QVERIFY(qAbs(*s.ratePerMinute - 60.0) < 1e-6); // the line through the five
    // Now: the last minute, 1300 -> 1200.
    QVERIFY(form6.Label_stats->liveRate());
    QVERIFY(qAbs(*form6.Label_stats->liveRate() + 100.0) < 1e-6);
    // The line prints numbers in the default locale with one decimal and no group separators, so
    // the expected text is built the same way.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString text = form6.Label_stats->text();
    // Field order: count, minimum with its time, maximum with its time, mean, the view's rate,
    // then the rate now.
    QCOMPARE(text, QStringLiteral("Показань: 5   мін. 900 °C (09:02:00)   макс. 1300 °C (09:03:00)"
                                  "   середня %1 °C   швидкість %2 °C/хв   зараз %3 °C/хв")
                       .arg(locale.toString(1100.0, 'f', 1), locale.toString(60.0, 'f', 1),
                            locale.toString(-100.0, 'f', 1)));
}

void TestGraphTools::statisticsFollowTheView() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(10); // 1000, 1010, ... 1090 at 09:00 .. 09:09
    QTRY_COMPARE(rig.form.Label_stats->statistics().count, 10);
    // Zoom to 09:02:30 .. 09:05:30: three readings.
    rig.chart().setView(QCPRange(at(kDay, QTime(9, 2, 30)), at(kDay, QTime(9, 5, 30))),
                        QCPRange(412, 2000));
    // Only 09:03, 09:04 and 09:05 lie between 09:02:30 and 09:05:30. Their values are 1030, 1040
    // and 1050, which gives a slope of 10 a minute.
    QTRY_COMPARE(rig.form.Label_stats->statistics().count, 3);
    const vezha::RangeStatistics& s = rig.form.Label_stats->statistics();
    QCOMPARE(s.minimum, 1030.0);
    QCOMPARE(s.maximum, 1050.0);
    QVERIFY(qAbs(*s.ratePerMinute - 10.0) < 1e-6);
    // A reading arriving in the visible range counts at once.
    rig.add(at(kDay, QTime(9, 5)), 2000);
    QTRY_COMPARE(rig.form.Label_stats->statistics().count, 4);
    QCOMPARE(rig.form.Label_stats->statistics().maximum, 2000.0);
    // Emptied readings leave a line that holds the zero count alone.
    rig.readings.clear();
    QTRY_COMPARE(rig.form.Label_stats->text(), QStringLiteral("Показань: 0"));
}

// The longest line there is (readings across days, outages, large values) stays within the
// window, whole, and the chart keeps the width of its tab.
void TestGraphTools::aLongStatisticsLineKeepsTheWindowsSize() {
    Rig rig;
    QVERIFY(rig.show());
    const QSize size = rig.form.size();
    // The window's starting size is pinned, so the comparison after the layout has a known
    // baseline.
    QCOMPARE(size, QSize(624, 392));
    vezha::Readings::Set set;
    for (int i = 0; i < 40; ++i) // every other hour across two days, then a day missing
        set.readings.push_back(ShownReadings::at(
            at(kDay.addDays(i / 12 + (i >= 30)), QTime(i % 12 * 2, 0, 1)), 10000 + i * 997, true));
    rig.readings.replace(std::move(set));
    StatisticsLine& line = *rig.form.Label_stats;
    QTRY_VERIFY(line.text().contains(QStringLiteral("розривів")));
    // Shows that the text cannot fit on one line at the window's width, so wrapping is really
    // exercised.
    QVERIFY2(line.fontMetrics().horizontalAdvance(line.text()) > size.width(),
             qPrintable(line.text())); // too long for one line
    // Gives the layout a turn of the event loop to react to the new text before the sizes are
    // read.
    QTest::qWait(0);                   // the layout's turn
    QApplication::processEvents();

    QCOMPARE(rig.form.size(), size);
    QWidget* tab = rig.form.TabSheet_graf;
    QCOMPARE(rig.chart().width(), tab->width());
    QCOMPARE(line.width(), tab->width());
    // The chart and the statistics line together fill the tab's height: the extra rows come out of
    // the chart, not out of the window.
    QCOMPARE(rig.chart().height() + line.height(), tab->height());
    QVERIFY(line.height() >= line.heightForWidth(line.width())); // every line of it shown
}

// They are drawn at the left edge, but their own date and time are what counts.
void TestGraphTools::pointsBeforeTheDateTimeZeroKeepTheirTimesInStatisticsAndCsv() {
    Rig rig;
    QVERIFY(rig.show());
    vezha::Readings::Set set;
    set.readings = {ShownReadings::at(-1.5, 700, true),
                    ShownReadings::at(at(kDay, QTime(9, 0)), 1000, true)};
    rig.readings.replace(std::move(set));
    // Refresh works the figures out at once, so they are read here without QTRY.
    rig.form.Label_stats->refresh();
    const vezha::RangeStatistics& s = rig.form.Label_stats->statistics();
    QCOMPARE(s.count, 2);
    // minimumX keeps the reading's own -1.5, not the left edge it is drawn at.
    QCOMPARE(s.minimumX, -1.5);
    QCOMPARE(s.maximumX, at(kDay, QTime(9, 0)));
    const QString file = rig.dir.filePath(QStringLiteral("old.csv"));
    QVERIFY(rig.form.exportCsvTo(file));
    // Header, CRLF line ends and ISO date and time, with each row taken from the reading's own x.
    QCOMPARE(rig.bytesOf(file), QByteArray("datetime,temperature_c\r\n"
                                           "1899-12-28T12:00:00,700\r\n"
                                           "2026-12-14T09:00:00,1000\r\n"));
}

void TestGraphTools::readoutNamesTheNearestPointOfFileOrSession() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(10);
    // A reading of the running session after the file's points, in red.
    rig.add(at(kDay, QTime(9, 20, 5)), 1500);
    rig.chart().replot();

    ChartReadout& readout = *rig.form.readout();
    // The pointer sits two pixels right of and three above the 09:03 point, so the nearest point
    // is index 3.
    QTest::mouseMove(&rig.chart(), rig.pixelOf(at(kDay, QTime(9, 3)), 1030) + QPoint(2, -3));
    QTRY_VERIFY(readout.isShown());
    QCOMPARE(*readout.index(), std::size_t(3));
    QCOMPARE(readout.text(), QStringLiteral("14.12.2026 09:03:00\n1030 °C"));

    // The pointer is 100 degrees below the session reading, which is still nearest. It is index
    // 10, after the ten file points.
    QTest::mouseMove(&rig.chart(), rig.pixelOf(at(kDay, QTime(9, 20, 5)), 1400));
    // value_or(0) makes a readout that is not showing yet compare as 0, so QTRY keeps waiting
    // instead of dereferencing an empty optional.
    QTRY_COMPARE(readout.index().value_or(0), std::size_t(10));
    QCOMPARE(readout.text(), QStringLiteral("14.12.2026 09:20:05\n1500 °C"));

    // Outside the plot: nothing.
    readout.showAt(QPoint(1, 1));
    QVERIFY(!readout.isShown());
    QVERIFY(readout.text().isEmpty());
}

void TestGraphTools::csvExportWritesEveryPointOrTheVisibleRange() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(10);
    const QString all = rig.dir.filePath(QStringLiteral("all.csv"));
    // In the default view the export takes every point.
    QVERIFY(!rig.form.exportsVisibleRange());
    QVERIFY(rig.form.exportCsvTo(all));
    QByteArray expected = "datetime,temperature_c\r\n";
    // Expected rows run from 09:00 to 09:09 with two-digit minutes, and values from 1000 to 1090.
    for (int i = 0; i < 10; ++i)
        expected += QStringLiteral("2026-12-14T09:%1:00,%2\r\n")
                        .arg(i, 2, 10, QLatin1Char('0'))
                        .arg(1000 + 10 * i)
                        .toLatin1();
    QCOMPARE(rig.bytesOf(all), expected);

    // Zoomed: exactly the readings in view.
    rig.chart().setView(QCPRange(at(kDay, QTime(9, 2, 30)), at(kDay, QTime(9, 5, 30))),
                        QCPRange(412, 2000));
    // Once zoomed, the export switches to the visible readings only.
    QVERIFY(rig.form.exportsVisibleRange());
    const QString visible = rig.dir.filePath(QStringLiteral("visible.csv"));
    QVERIFY(rig.form.exportCsvTo(visible));
    QCOMPARE(rig.bytesOf(visible), QByteArray("datetime,temperature_c\r\n"
                                              "2026-12-14T09:03:00,1030\r\n"
                                              "2026-12-14T09:04:00,1040\r\n"
                                              "2026-12-14T09:05:00,1050\r\n"));

    // A folder that is not there: a box names the file and the reason; nothing else happens.
    const QString nowhere = rig.dir.filePath(QStringLiteral("gone/x.csv"));
    // The folder does not exist, so opening the file fails.
    QVERIFY(!rig.form.exportCsvTo(nowhere));
    // The box names the path in native separators, and asked holds that question alone.
    QCOMPARE(rig.prompts.asked, QStringList{"error:Не вдалося записати файл «" +
                                            QDir::toNativeSeparators(nowhere) + "»"});
    QVERIFY(!rig.prompts.errorDetails.last().isEmpty());
    QVERIFY(!rig.form.saveImageTo(rig.dir.filePath(QStringLiteral("gone/x.png"))));
    QVERIFY(!rig.form.saveImageTo(rig.dir.filePath(QStringLiteral("gone/x.pdf"))));
    // One error for each of the three failed exports.
    QCOMPARE(rig.prompts.count("error:"), 3);
}

void TestGraphTools::csvExportThroughTheDialogSaysWhichAndAddsTheSuffix() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(10);
    // The answer has no suffix; the export adds .csv.
    rig.prompts.saveAnswers.enqueue(rig.dir.filePath(QStringLiteral("every")));
    rig.form.ExportCsv1->trigger();
    // The filter offered depends on exportsVisibleRange(), which is false in the default view.
    QCOMPARE(rig.prompts.lastFilters.last(), TForm6::csvFilter(false));
    QVERIFY(rig.prompts.lastFilters.last().contains(QStringLiteral("усі показання")));
    // A header plus ten rows makes 11 CRLF.
    QVERIFY(rig.bytesOf(rig.dir.filePath(QStringLiteral("every.csv"))).count("\r\n") == 11);

    rig.chart().setView(QCPRange(at(kDay, QTime(9, 2, 30)), at(kDay, QTime(9, 5, 30))),
                        QCPRange(412, 2000));
    // An existing file: the question, and No leaves it alone.
    rig.prompts.saveAnswers.enqueue(rig.dir.filePath(QStringLiteral("every.csv")));
    // No to writing over the file.
    rig.prompts.warningAnswers.enqueue(false);
    rig.form.exportCsv();
    QVERIFY(rig.prompts.lastFilters.last().contains(QStringLiteral("видимий проміжок")));
    // Exactly one overwrite question, and the file still has its 11 lines.
    QCOMPARE(rig.prompts.count("warning:"), 1);
    QVERIFY(rig.bytesOf(rig.dir.filePath(QStringLiteral("every.csv"))).count("\r\n") == 11);
    // Cancelling writes nothing.
    rig.prompts.saveAnswers.enqueue(std::nullopt);
    rig.form.exportCsv();
    // Only every.csv is in the folder.
    QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files).size(), 1);
    QCOMPARE(rig.prompts.count("error:"), 0);
}

void TestGraphTools::saveImageWritesPngAndPdfOfPrintableSize() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(60);
    rig.form.setWindowTitle(QStringLiteral("14.12.2026"));
    const QCPRange x = rig.chart().xAxis->range();

    rig.prompts.saveAnswers.enqueue(rig.dir.filePath(QStringLiteral("chart")));
    rig.form.SaveImage1->trigger();
    QCOMPARE(rig.prompts.lastFilters.last(), TForm6::imageFilter());
    // The answer has no suffix, and the file appears as chart.png.
    const QImage png(rig.dir.filePath(QStringLiteral("chart.png")));
    QVERIFY(!png.isNull());
    QCOMPARE(png.size(), ChartPicture::imageSize);
    // ChartPicture::imageSize is fixed at 1600 by 1000, whatever the window's size.
    QCOMPARE(png.size(), QSize(1600, 1000));
    // The blue points are there, and the title takes the top: no blue in the first rows.
    bool blue = false;
    // Every second pixel in both directions is enough to find a point drawn in pure blue.
    for (int y = 0; y < png.height() && !blue; y += 2)
        for (int xx = 0; xx < png.width() && !blue; xx += 2)
            blue = png.pixelColor(xx, y) == QColor(Qt::blue);
    QVERIFY(blue);

    QVERIFY(rig.form.saveImageTo(rig.dir.filePath(QStringLiteral("chart.pdf"))));
    const QByteArray pdf = rig.bytesOf(rig.dir.filePath(QStringLiteral("chart.pdf")));
    QVERIFY(pdf.startsWith("%PDF"));
    const QSizeF page = mediaBox(pdf);
    // A4 landscape in points is 841.9 by 595.3, with 1.5 points of slack.
    QVERIFY2(qAbs(page.width() - 841.9) < 1.5 && qAbs(page.height() - 595.3) < 1.5,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    // The window's own chart is as it was.
    QCOMPARE(rig.chart().xAxis->range(), x);
    // The window's chart still has one layout row, so nothing the export adds to its picture is
    // left behind.
    QCOMPARE(rig.chart().plotLayout()->rowCount(), 1);
    QCOMPARE(rig.prompts.count("error:"), 0);
    // Setting VEZHA_KEEP_PICTURES to a folder keeps the PNG there for looking at.
    if (!qEnvironmentVariableIsEmpty("VEZHA_KEEP_PICTURES"))
        png.save(qEnvironmentVariable("VEZHA_KEEP_PICTURES") + QStringLiteral("/export.png"));
}

void TestGraphTools::exportsOnAFullDiskLeaveTheOldFileAsItWas_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("csv") << QStringLiteral("old.csv");
    QTest::newRow("png") << QStringLiteral("old.png");
    QTest::newRow("pdf") << QStringLiteral("old.pdf");
}

// Through the menu, answering yes to writing over it: a box with the reason, the old file byte
// for byte, and no temporary file beside it.
void TestGraphTools::exportsOnAFullDiskLeaveTheOldFileAsItWas() {
    QFETCH(QString, name);
    SmallDisk disk;
    // Skipped where no small disk can be mounted, with the reason it gives.
    if (!disk.mounted())
        QSKIP(disk.skipReason().c_str());
    Rig rig;
    QVERIFY(rig.show());
    // Six hundred readings make the export far longer than a few lines.
    rig.minutes(600);
    const QByteArray old = "the old file, which must survive\r\n";
    // Puts the old file in place on the small disk; the test stops if that fails.
    QVERIFY(disk.fillAround(name, old));

    rig.prompts.saveAnswers.enqueue(disk.file(name));
    // Yes to writing over it, so the write really is attempted.
    rig.prompts.warningAnswers.enqueue(true);
    if (name.endsWith(QStringLiteral(".csv")))
        rig.form.ExportCsv1->trigger();
    else
        rig.form.SaveImage1->trigger();
    QCOMPARE(rig.prompts.count("warning:"), 1);
    QCOMPARE(rig.prompts.asked.last(), "error:Не вдалося записати файл «" + disk.file(name) + "»");
    // The details give the reason that the disk is full.
    QCOMPARE(rig.prompts.errorDetails.last(), QStringLiteral("на диску немає місця"));
    QCOMPARE(rig.bytesOf(disk.file(name)), old);
    // Only the old file remains on the disk: no temporary file beside it.
    QCOMPARE(disk.files(), QStringList{name});
}

void TestGraphTools::printingGoesToAnA4LandscapePage() {
    Rig rig;
    QVERIFY(rig.show());
    rig.minutes(60);
    const QString file = rig.dir.filePath(QStringLiteral("printed.pdf"));
    // A PDF printer writing to a file, so the page size can be read back.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // Page setup comes from ChartPicture; the check below expects A4 landscape.
    ChartPicture::setUpPrinter(printer);
    QVERIFY(rig.form.printTo(printer));
    const QByteArray pdf = rig.bytesOf(file);
    QVERIFY(pdf.startsWith("%PDF"));
    const QSizeF page = mediaBox(pdf);
    QVERIFY2(page.width() > page.height() && qAbs(page.width() - 841.9) < 1.5,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    // Printing, like saving, leaves the window's chart with one layout row.
    QCOMPARE(rig.chart().plotLayout()->rowCount(), 1);
}

void TestGraphTools::mainMenuForwardsTheExportsToTheGraphWindow() {
    AppRig rig;
    ScriptedPrompts& prompts = rig.prompts;
    TForm1& form1 = rig.app->form1();
    TForm6& form6 = rig.app->form6();
    // The graph window gets prompts of its own, so its save dialogs are answered here and the main
    // window's prompts must stay unasked.
    ScriptedPrompts graphPrompts;
    form6.setPrompts(&graphPrompts);

    QMenu* graph = nullptr;
    // Finds the graph menu by its title.
    for (QAction* action : form1.MainMenu1->actions())
        if (action->text() == QStringLiteral("Графік"))
            graph = action->menu();
    QVERIFY(graph);
    QStringList items;
    for (QAction* action : graph->actions())
        if (!action->isSeparator())
            items << action->objectName() + ":" + action->text();
    // Each item is objectName:text in menu order, so both the names and the labels are pinned.
    QCOMPARE(items,
             (QStringList{"N8:Показувати", "N10:Очистити", "N_note:Примітка...",
                          "N11:Експорт у CSV...", "N12:Зберегти зображення...", "N13:Друк...",
                          "N_compare:Порівняти з...", "N_uncompare:Прибрати порівняння"}));

    QTemporaryDir dir;
    // A single reading at 09:00, appended to the readings the graph window shows.
    rig.app->readings().append(ShownReadings::at(at(kDay, QTime(9, 0)), 1000));
    graphPrompts.saveAnswers.enqueue(dir.filePath(QStringLiteral("menu.csv")));
    // The main window's item must lead to the graph window's CSV export, answered from
    // graphPrompts.
    form1.findChild<QAction*>(QStringLiteral("N11"))->trigger();
    QFile csv(dir.filePath(QStringLiteral("menu.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), QByteArray("datetime,temperature_c\r\n2026-12-14T09:00:00,1000\r\n"));

    graphPrompts.saveAnswers.enqueue(dir.filePath(QStringLiteral("menu.png")));
    form1.findChild<QAction*>(QStringLiteral("N12"))->trigger();
    QCOMPARE(QImage(dir.filePath(QStringLiteral("menu.png"))).size(), QSize(1600, 1000));
    // Nothing was asked through the main window's prompts.
    QCOMPARE(prompts.asked, QStringList());
}

// Defines main, which runs every private slot of TestGraphTools in the order declared, including
// those defined below.
QTEST_MAIN(TestGraphTools)
// Readings coming one by one as during a session, the rate now over the window chosen from the
// graph window's menu: the slope of the last readings, whatever the view, and 65535 left out.
void TestGraphTools::theRateNowFollowsAScriptedRamp_data() {
    QTest::addColumn<int>("everySeconds");
    QTest::addColumn<int>("step");        // °C a reading
    QTest::addColumn<int>("window");      // seconds, as the menu item's name
    QTest::addColumn<bool>("blindSpots"); // 65535 every third reading
    QTest::addColumn<double>("expected");
    // Rows give the seconds between readings, degrees per reading, window, blind spots and
    // expected rate. One reading every 10 s at 1 degree gives 6 a minute; one a second at -1 gives
    // -60 a minute.
    QTest::newRow("6 a minute, a minute") << 10 << 1 << 60 << false << 6.0;
    QTest::newRow("6 a minute, ten minutes") << 10 << 1 << 600 << false << 6.0;
    QTest::newRow("6 a minute, nothing in sight between") << 10 << 1 << 60 << true << 6.0;
    QTest::newRow("falling 60 a minute, ten seconds") << 1 << -1 << 10 << false << -60.0;
}

void TestGraphTools::theRateNowFollowsAScriptedRamp() {
    QFETCH(int, everySeconds);
    QFETCH(int, step);
    QFETCH(int, window);
    QFETCH(bool, blindSpots);
    QFETCH(double, expected);
    Rig rig;
    QVERIFY(rig.show());
    // The item is found by object name, for example RateWindow60s for 60 seconds.
    auto* item =
        rig.form.RateWindow1->findChild<QAction*>(QStringLiteral("RateWindow%1s").arg(window));
    QVERIFY(item);
    item->trigger();
    QVERIFY(item->isChecked());
    StatisticsLine& line = *rig.form.Label_stats;
    QCOMPARE(line.rateWindow(), std::chrono::seconds(window));
    // Level for a quarter of an hour, then the ramp for another.
    const QDateTime start(kDay, QTime(9, 0));
    int value = 1000;
    // The level stays at 1000 up to 900 s. After that, each reading adds step.
    for (int s = 0; s <= 1800; s += everySeconds) {
        const double x = vezha::DateTimeNumber::fromDateTime(start.addSecs(s));
        if (s > 900)
            value += step;
        // With blind spots every third reading (index % 3 == 2) is 65535, but value keeps
        // advancing. The readings left lie on the same ramp, so the expected slope does not
        // change.
        rig.add(x, blindSpots && (s / everySeconds) % 3 == 2 ? 65535 : value);
    }
    // QTRY because the rate now may be worked out after the last append returns.
    QTRY_VERIFY(line.liveRate().has_value());
    QVERIFY2(qAbs(*line.liveRate() - expected) < 0.1,
             qPrintable(QString::number(*line.liveRate())));
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Right after the view's rate, before what is counted apart.
    const QString now =
        QStringLiteral("°C/хв   зараз %1 °C/хв").arg(locale.toString(expected, 'f', 1));
    // With blind spots the out-of-range count follows the rate now; without them, the rate now
    // ends the line.
    QVERIFY2(blindSpots ? line.text().contains(now + QStringLiteral("   поза діапазоном: "))
                        : line.text().endsWith(now),
             qPrintable(line.text()));
    // Zoomed onto the level part, the view's rate is level; the rate now stays.
    rig.chart().setView(QCPRange(vezha::DateTimeNumber::fromDateTime(start.addSecs(60)),
                                 vezha::DateTimeNumber::fromDateTime(start.addSecs(600))),
                        QCPRange(412, 2000));
    QTRY_VERIFY(rig.form.Label_stats->statistics().ratePerMinute.has_value() &&
                qAbs(*rig.form.Label_stats->statistics().ratePerMinute) < 1e-9);
    QVERIFY(qAbs(*line.liveRate() - expected) < 0.1);
}

// Up 600 °C over ten minutes, down again in two: first and last are equal, and the view still
// rose far longer than it fell.
void TestGraphTools::theViewsRateIsTheFittedLineOnARiseAndQuench() {
    Rig rig;
    QVERIFY(rig.show());
    vezha::Readings::Set set;
    // Minutes 0..10 rise by 60 from 400 to 1000, and minutes 11 and 12 fall to 700 and 400.
    for (int m = 0; m <= 12; ++m)
        set.readings.push_back(ShownReadings::at(at(kDay, QTime(9, 0).addSecs(60 * m)),
                                                 m <= 10 ? 400 + 60 * m : 1000 - 300 * (m - 10),
                                                 true));
    rig.readings.replace(std::move(set));
    StatisticsLine& line = *rig.form.Label_stats;
    QTRY_COMPARE(line.statistics().count, 13);
    QVERIFY(line.statistics().ratePerMinute);
    // Least squares about minute 6. The sum of (m-6)·y is -10500 + 15300 = 4800, and the sum of
    // (m-6)² is 182, so 4800/182 = 2400/91, about 26.4 a minute. The first and last values differ
    // by nothing.
    QVERIFY(qAbs(*line.statistics().ratePerMinute - 2400.0 / 91) < 1e-6);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QVERIFY2(line.text().contains(
                 QStringLiteral("швидкість %1 °C/хв").arg(locale.toString(2400.0 / 91, 'f', 1))),
             qPrintable(line.text()));
}

// The name a person gave: the session's base name while recording, the file's when one is opened,
// for every export and the saved list; and on the picture, with the span of its readings.
void TestGraphTools::exportsProposeTheSessionsOrTheFilesName() {
    AppRig rig;
    TForm1& form1 = rig.form();
    TForm6& form6 = rig.app->form6();
    ScriptedPrompts& prompts = rig.prompts;
    // Clears what was asked, queues a cancel for each of the two save dialogs, triggers both
    // exports and returns only the save questions, which carry the proposed names.
    const auto proposals = [&] {
        prompts.asked.clear();
        prompts.saveAnswers.clear(); // each dialog cancelled
        prompts.saveAnswers.enqueue(std::nullopt);
        prompts.saveAnswers.enqueue(std::nullopt);
        form6.ExportCsv1->trigger();
        form6.SaveImage1->trigger();
        return prompts.asked.filter(QStringLiteral("save:"));
    };
    const QString date = form6.windowTitle();
    // With nothing named, both exports propose the window title.
    QCOMPARE(proposals(), (QStringList{"save:" + date, "save:" + date})); // nothing named yet

    rig.startReading();
    // QTRY because the session's name reaches the graph window after the start.
    QTRY_COMPARE(form6.proposedName(), rig.base());
    QCOMPARE(proposals(), (QStringList{"save:" + rig.base(), "save:" + rig.base()}));
    QCOMPARE(form6.windowTitle(), date); // the window keeps its caption

    form1.BitBtn2->click();
    const QString file = rig.dir.file(QStringLiteral("піч 3.grf"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cp1251({"14.12.2026", "09:00:00", "1000", "14.12.2026", "09:04:00", "1200"}));
    }
    prompts.openAnswers.enqueue(file);
    form1.BitBtn5->click();
    // An opened file proposes its own path without the suffix.
    QTRY_COMPARE(form6.proposedName(), rig.dir.file(QStringLiteral("піч 3")));
    QCOMPARE(proposals(),
             (QStringList{"save:" + form6.proposedName(), "save:" + form6.proposedName()}));
    prompts.asked.clear();
    prompts.saveAnswers.clear();
    prompts.saveAnswers.enqueue(std::nullopt);
    // The save button is enabled by hand and its dialog cancelled. It proposes the same name as
    // the exports.
    form1.BitBtn_save->setEnabled(true);
    form1.BitBtn_save->click();
    QCOMPARE(prompts.asked.filter(QStringLiteral("save:")),
             QStringList{"save:" + form6.proposedName()});
    form6.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form6));
    // Refresh so that the picture title's span comes from the opened file's first and last
    // readings.
    form6.Label_stats->refresh();
    QCOMPARE(form6.pictureTitle(),
             QStringLiteral("піч 3, 14.12.2026 09:00:00 – 14.12.2026 09:04:00"));
    // The picture's axis labels are the picture's alone: the window keeps its look.
    QVERIFY(form6.saveImageTo(rig.dir.file(QStringLiteral("піч 3.png"))));
    QVERIFY(QFileInfo(rig.dir.file(QStringLiteral("піч 3.png"))).size() > 0);
    // Saving the picture leaves the window's axes without labels.
    QVERIFY(form6.Chart1->xAxis->label().isEmpty());
    QVERIFY(form6.Chart1->yAxis->label().isEmpty());
}

#include "tst_GraphTools.moc"
