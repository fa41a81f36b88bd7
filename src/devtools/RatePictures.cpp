#include "RatePictures.h"

#include "Application.h"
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

namespace {

// A reading every ten seconds over an hour and a half of a programmed heat-up at 6 °C a minute,
// with the slow swing of a real controller, as the program writes it.
QString writeRamp(const QString& name, const vezha::TextFormats& formats, const QDateTime& start) {
    QStringList lines;
    for (int second = 0; second <= 90 * 60; second += 10) {
        const double minutes = second / 60.0;
        const double value = 520 + 6 * minutes + 2 * std::sin(minutes / 5);
        const QDateTime at = start.addSecs(second);
        lines << formats.dateText(at.date()) << formats.timeText(at.time())
              << vezha::TextFormats::valueText(int(std::lround(value)));
    }
    vezha::Cp1251TextFile::write(name, lines, vezha::Cp1251TextFile::Mode::Truncate);
    return name;
}

} // namespace

void RatePictures::take(Application& app, ScriptedPrompts& prompts, const QString& scratch,
                        const QString& folder) {
    TForm6& form6 = app.form6();
    SeriesChart& chart = *form6.Chart1;
    prompts.openAnswers.enqueue(writeRamp(scratch + QStringLiteral("/heating.grf"), app.formats(),
                                          QDateTime(QDate::currentDate(), QTime(6, 0))));
    app.form1().BitBtn5->click();
    // The last hour of the heat-up, close enough for the slope to show; the rate now is of the
    // last minute whatever the view.
    const auto x = [](int hour, int minute) {
        return vezha::DateTimeNumber::fromDateTime(
            QDateTime(QDate::currentDate(), QTime(hour, minute)));
    };
    chart.setView(QCPRange(x(6, 30), x(7, 35)), QCPRange(650, 1150));
    chart.replot();
    form6.Label_stats->refresh();
    chart.replot();
    form6.grab().save(folder + QStringLiteral("/graph-rate.png"));
    chart.showDefaultView();
}
