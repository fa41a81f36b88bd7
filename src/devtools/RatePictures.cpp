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

#include <QApplication>
#include <QDateTime>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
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
    rateMenu(form6, folder);
    chart.showDefaultView();
}

void RatePictures::rateMenu(TForm6& form6, const QString& folder) {
    SeriesChart& chart = *form6.Chart1;
    // A right click high on the left of the plot, as a person asks for the context menu, so
    // that the menus leave the statistics line in sight; its "Швидкість зараз" opened beside it.
    const QPoint at(chart.axisRect()->left() + chart.axisRect()->width() / 6,
                    chart.axisRect()->top() + 8);
    const QPoint global = chart.mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, global, Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&chart, &click);
    }
    QMenu& menu = *form6.PopupMenu1;
    QMenu& spans = *form6.RateWindow1;
    menu.setActiveAction(spans.menuAction());
    spans.popup(menu.mapToGlobal(menu.actionGeometry(spans.menuAction()).topRight()));
    // The menus are windows of their own: drawn over the graph window where they stand.
    QPixmap picture = form6.grab();
    {
        QPainter painter(&picture);
        for (QMenu* shown : {&menu, &spans})
            painter.drawPixmap(form6.mapFromGlobal(shown->pos()), shown->grab());
    }
    picture.save(folder + QStringLiteral("/graph-rate-menu.png"));
    spans.hide();
    menu.hide();
}
