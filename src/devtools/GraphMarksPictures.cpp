#include "GraphMarksPictures.h"

#include "Application.h"
#include "ChartReadout.h"
#include "Cp1251TextFile.h"
#include "DateTimeNumber.h"
#include "ReadingsPlot.h"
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

// Readings every `step` seconds over `minutes` from 09:00 of yesterday, as the program writes
// them; `value(minute)` gives each, and a negative value leaves the reading out.
QString writeRun(const QString& name, const vezha::TextFormats& formats, int minutes, int step,
                 const std::function<int(double)>& value) {
    QStringList lines;
    const QDateTime start(QDate::currentDate().addDays(-1), QTime(9, 0));
    for (int second = 0; second <= minutes * 60; second += step) {
        const int v = value(second / 60.0);
        if (v < 0)
            continue;
        const QDateTime at = start.addSecs(second);
        lines << formats.dateText(at.date()) << formats.timeText(at.time())
              << vezha::TextFormats::valueText(v);
    }
    vezha::Cp1251TextFile::write(name, lines, vezha::Cp1251TextFile::Mode::Truncate);
    return name;
}

// A heat-up from a cold furnace: below the graph's range at first, then up to a soak.
double heatUp(double minute) {
    return 1650 - 1400 * std::exp(-minute / 25) + 12 * std::sin(minute / 3);
}

} // namespace

void GraphMarksPictures::openFile(Application& app, ScriptedPrompts& prompts, const QString& name) {
    prompts.openAnswers.enqueue(name);
    app.form1().BitBtn5->click();
    TForm6& form6 = app.form6();
    form6.Chart1->showDefaultView();
    form6.Chart1->replot();
    form6.Label_stats->refresh(); // it would follow on the next turn of the event loop
}

void GraphMarksPictures::take(Application& app, ScriptedPrompts& prompts, const QString& scratch,
                              const QString& folder) {
    const vezha::TextFormats& formats = app.formats();
    TForm6& form6 = app.form6();
    SeriesChart& chart = *form6.Chart1;

    // Out of range: the cold start below 412 °C, and a spell of 65535 (nothing in the
    // pyrometer's sight) during the soak, with the readout on one of its marks.
    openFile(app, prompts,
             writeRun(scratch + QStringLiteral("/out-of-range.grf"), formats, 120, 30,
                      [](double minute) {
                          if ((minute >= 70 && minute < 76) || (minute >= 95 && minute < 97))
                              return 65535;
                          return int(std::lround(heatUp(minute)));
                      }));
    chart.replot();
    const auto& marks = chart.plot()->drawnMarkers();
    for (const auto& mark : marks)
        if (mark.edge == vezha::EdgeMarkers::Edge::Top) {
            form6.readout()->showAt(QPoint(int(mark.column), chart.axisRect()->rect().top() + 3));
            break;
        }
    form6.grab().save(folder + QStringLiteral("/graph-out-of-range.png"));
    form6.readout()->hide();

    // An outage: readings every ten seconds, none for twenty minutes in the middle.
    openFile(app, prompts,
             writeRun(scratch + QStringLiteral("/outage.grf"), formats, 120, 10, [](double minute) {
                 if (minute >= 55 && minute < 75)
                     return -1;
                 return int(std::lround(heatUp(minute + 30)));
             }));
    form6.grab().save(folder + QStringLiteral("/graph-gap.png"));
}
