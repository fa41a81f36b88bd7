/*
 * Takes the picture of two notes on the graph. Each note is a right click sent to the chart at the
 * pixel of a moment and temperature, then the note action, with its text queued in the scripted
 * prompts. The view is reset first so that the computed pixels match what is drawn. The readout is
 * then placed at the second note and the statistics line refreshed before the window is grabbed.
 */
#include "NotePictures.h"

#include "Application.h"
#include "ChartReadout.h"
#include "DateTimeNumber.h"
#include "ScriptedPrompts.h"
#include "SeriesChart.h"
#include "StatisticsLine.h"
#include "Unit6.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// Goes through the axes' current ranges, so the pixel is right only after the view it will be
// drawn in has been set.
QPoint pixelOf(SeriesChart& chart, const QDateTime& moment, double temperature) {
    return QPoint(qRound(chart.xAxis->coordToPixel(vezha::DateTimeNumber::fromDateTime(moment))),
                  qRound(chart.yAxis->coordToPixel(temperature)));
}

} // namespace

void NotePictures::note(Application& app, ScriptedPrompts& prompts, const QDateTime& moment,
                        double temperature, const QString& text) {
    TForm6& form6 = app.form6();
    SeriesChart& chart = *form6.Chart1;
    const QPoint at = pixelOf(chart, moment, temperature);
    const QPoint global = chart.mapToGlobal(at);
    // Press, then release, with the press carrying the right button as held and the release none:
    // together they make the right click that precedes the menu's note action.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, global, Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&chart, &click);
    }
    // Queued before the action is triggered, because the action asks the prompts for the text
    // while it runs; with the queue empty the note would be cancelled.
    prompts.noteAnswers.enqueue(text);
    form6.Note1->trigger();
    // The right click may have shown the context menu; hiding it keeps the menu out of the
    // picture.
    form6.PopupMenu1->hide();
}

void NotePictures::take(Application& app, ScriptedPrompts& prompts, const QString& folder) {
    TForm6& form6 = app.form6();
    SeriesChart& chart = *form6.Chart1;
    // The default view and a replot come before any pixel is computed, since the note places
    // depend on the axis ranges.
    chart.showDefaultView();
    chart.replot();
    // The demo cycle of yesterday: loaded as the soak begins, the door opened during it.
    const QDate day = QDate::currentDate().addDays(-1);
    const QDateTime loaded(day, QTime(11, 0));
    const QDateTime door(day, QTime(12, 10));
    note(app, prompts, loaded, 1700, QStringLiteral("завантажено партію 7"));
    note(app, prompts, door, 1700, QStringLiteral("двері відчинено на 2 хв"));
    chart.replot();
    // At the door's moment, just below the 1700 its note was pinned at.
    form6.readout()->showAt(pixelOf(chart, door, 1690));
    form6.Label_stats->refresh();
    chart.replot();
    form6.grab().save(folder + QStringLiteral("/graph-note.png"));
    form6.readout()->hide();
}
