/*
 * Builds the reference-run picture from two made-up firing files written into the scratch folder.
 * The slower run is opened through the main window's open button, its name queued as the open
 * dialog's answer. The faster run from a week earlier is laid over it as the comparison. The
 * readout is placed near the opened run's curve at 10:30 and the window grabbed. The readout and
 * the comparison are then removed so that the pictures taken after this one start without them.
 */
#include "ReferencePictures.h"

#include "Application.h"
#include "ChartReadout.h"
#include "Cp1251TextFile.h"
#include "DateTimeNumber.h"
#include "ScriptedPrompts.h"
#include "SeriesChart.h"
#include "StatisticsLine.h"
#include "TextFormats.h"
#include "Unit1.h"
#include "Unit6.h"

#include <QDateTime>
#include <QPixmap>
#include <QPushButton>

#include <cmath>
#include <functional>

namespace {

// A reading a minute over four hours from `start`: a heat-up to a soak near 1700 °C and cooling,
// as the program writes it.
QString writeFiring(const QString& name, const vezha::TextFormats& formats, const QDateTime& start,
                    const std::function<double(double)>& value) {
    // There are 241 records, minute 0 to 240 inclusive, each as three text lines: date, time,
    // value.
    QStringList lines;
    for (int minute = 0; minute <= 240; ++minute) {
        const QDateTime at = start.addSecs(minute * 60);
        lines << formats.dateText(at.date()) << formats.timeText(at.time())
              << vezha::TextFormats::valueText(int(std::lround(value(minute / 60.0))));
    }
    // Truncate, so that a file left by an earlier tour is replaced rather than added to.
    vezha::Cp1251TextFile::write(name, lines, vezha::Cp1251TextFile::Mode::Truncate);
    return name;
}

// A quarter sine from 450 up to 1700 over the heat-up, an hour flat at 1700, then an exponential
// fall toward 800. For example, with a heat-up of 2.4 h at 1.5 h: 450 + 1250·sin(0.625·π/2) ≈ 450
// + 1250·0.83 ≈ 1489.
double firing(double hours, double heatUpHours) {
    if (hours < heatUpHours)
        return 450 + 1250 * std::sin(hours / heatUpHours * M_PI / 2);
    if (hours < heatUpHours + 1)
        return 1700;
    return 1700 - 900 * (1 - std::exp(-(hours - heatUpHours - 1) * 1.5));
}

} // namespace

void ReferencePictures::take(Application& app, ScriptedPrompts& prompts, const QString& scratch,
                             const QString& folder) {
    const vezha::TextFormats& formats = app.formats();
    TForm6& form6 = app.form6();
    SeriesChart& chart = *form6.Chart1;
    const QDate yesterday = QDate::currentDate().addDays(-1);

    // Today's firing heats up more slowly than the good run of a week ago.
    prompts.openAnswers.enqueue(writeFiring(
        scratch + QStringLiteral("/firing.grf"), formats, QDateTime(yesterday, QTime(9, 0)),
        [](double hours) { return firing(hours, 2.4) + 6 * std::sin(hours * 9); }));
    // The open button takes the firing file queued as the open dialog's answer just above.
    app.form1().BitBtn5->click();
    form6.compareWithFile(writeFiring(scratch + QStringLiteral("/good run.grf"), formats,
                                      QDateTime(yesterday.addDays(-7), QTime(7, 30)),
                                      [](double hours) { return firing(hours, 2); }));
    chart.showDefaultView();
    chart.replot();
    const QPointF at(chart.xAxis->coordToPixel(
                         vezha::DateTimeNumber::fromDateTime(QDateTime(yesterday, QTime(10, 30)))),
                     chart.yAxis->coordToPixel(firing(1.5, 2.4)));
    form6.readout()->showAt(at.toPoint());
    form6.Label_stats->refresh();
    chart.replot();
    form6.grab().save(folder + QStringLiteral("/graph-reference.png"));
    form6.readout()->hide();
    // Removed after the grab so that the later pictures show the opened file alone.
    form6.removeComparison();
}
