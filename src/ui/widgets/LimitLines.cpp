/*
 * Creates two hidden dashed lines on the plot, one for each alarm limit. Each show() places or
 * hides them from the limits and asks for a queued replot, so several changes made in one pass of
 * the event loop are redrawn once.
 */
#include "LimitLines.h"

#include "AlarmLimits.h"

#include <qcustomplot.h>

LimitLines::LimitLines(QCustomPlot& plot)
    : plot_(plot), high_(makeLine(QColor(220, 0, 0))), low_(makeLine(QColor(0, 70, 220))) {}

QCPItemLine* LimitLines::makeLine(const QColor& colour) {
    auto* line = new QCPItemLine(&plot_);
    line->setObjectName(QStringLiteral("LimitLine"));
    QPen pen(colour, 1.5, Qt::DashLine);
    line->setPen(pen);
    line->setSelectable(false);
    // Across the whole width whatever the time axis shows (it is logarithmic and may be
    // zoomed), at a temperature of the plot.
    for (QCPItemPosition* end : {line->start, line->end}) {
        end->setAxes(plot_.xAxis, plot_.yAxis);
        end->setAxisRect(plot_.axisRect());
        // A ratio of the axis rect across, so 0 and 1 are its left and right edges, as place()
        // sets them.
        end->setTypeX(QCPItemPosition::ptAxisRectRatio);
        end->setTypeY(QCPItemPosition::ptPlotCoords);
    }
    line->setVisible(false);
    return line;
}

void LimitLines::place(QCPItemLine* line, const std::optional<int>& temperature) {
    // An unset limit only hides its line; the line keeps its old coordinates until a limit is set
    // again.
    line->setVisible(temperature.has_value());
    if (!temperature)
        return;
    line->start->setCoords(0, *temperature);
    line->end->setCoords(1, *temperature);
}

void LimitLines::show(const vezha::AlarmLimits& limits) {
    place(high_, limits.high);
    place(low_, limits.low);
    plot_.replot(QCustomPlot::rpQueuedReplot);
}
