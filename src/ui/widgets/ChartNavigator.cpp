/*
 * Filters the chart's input events to replace QCustomPlot's own interactions with wheel zoom, drag
 * panning, box zoom, a reset to the default view and a context-menu request. eventFilter sends
 * mouse events to mousePress, mouseMove and mouseRelease. These share a small drag state: the
 * gesture, its button, the press position, both axis ranges at the press, and whether the pointer
 * has moved at least clickSlop pixels. Both zooms call SeriesChart::setView only after checking
 * the new ranges, so a zoom that gives an invalid range, or a time range reaching zero, is
 * dropped.
 */
#include "ChartNavigator.h"

#include "SeriesChart.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>

#include <cmath>

ChartNavigator::ChartNavigator(SeriesChart* chart) : QObject(chart), chart_(chart) {
    // Right-button events come to the chart itself; the context menu is asked for by a click.
    chart_->setContextMenuPolicy(Qt::PreventContextMenu);
    chart_->setFocusPolicy(Qt::StrongFocus);
    chart_->setInteractions({}); // QCustomPlot's own dragging and zooming stay off
    chart_->installEventFilter(this);
    band_ = new QRubberBand(QRubberBand::Rectangle, chart_);
    band_->hide();
}

void ChartNavigator::zoomAt(QPointF pixel, double notches, Qt::Orientation orientation) {
    // Fractional notches from fine-grained wheels scale in between: one notch forward gives 0.8,
    // one back gives 1.25.
    const double factor = std::pow(wheelFactor, notches);
    QCPRange x = chart_->xAxis->range();
    QCPRange y = chart_->yAxis->range();
    if (orientation == Qt::Horizontal) {
        // On the logarithmic axis the point under the pointer keeps its pixel: scale the
        // distances in logarithms.
        const double centre = chart_->xAxis->pixelToCoord(pixel.x());
        // The centre must be positive for the ratios and powers below. The negated test also
        // rejects NaN.
        if (!(centre > 0))
            return;
        // For example, with a range of 1 to 1000, a centre of 10 and a factor of 0.8, the new
        // range is about 1.58 to 398, and 10 stays under the pointer.
        x = QCPRange(centre * std::pow(x.lower / centre, factor),
                     centre * std::pow(x.upper / centre, factor));
    } else {
        const double centre = chart_->yAxis->pixelToCoord(pixel.y());
        y = QCPRange(centre + (y.lower - centre) * factor, centre + (y.upper - centre) * factor);
    }
    // Drops a range that QCustomPlot rejects as invalid, or a time range whose lower end is not
    // above zero, which the logarithmic axis cannot show.
    if (!QCPRange::validRange(x) || !QCPRange::validRange(y) || !(x.lower > 0))
        return;
    chart_->setView(x, y);
}

void ChartNavigator::zoomToBox(QPoint from, QPoint to) {
    // Normalising lets the box be dragged in any direction.
    const QRect box = QRect(from, to).normalized();
    QCPRange x = chart_->xAxis->range();
    QCPRange y = chart_->yAxis->range();
    // An axis the box spans by fewer than clickSlop pixels keeps its range, so a flat drag zooms
    // time only.
    if (box.width() >= clickSlop)
        x = QCPRange(chart_->xAxis->pixelToCoord(box.left()),
                     chart_->xAxis->pixelToCoord(box.right()));
    if (box.height() >= clickSlop)
        y = QCPRange(chart_->yAxis->pixelToCoord(box.bottom()),
                     chart_->yAxis->pixelToCoord(box.top()));
    if (!QCPRange::validRange(x) || !QCPRange::validRange(y) || !(x.lower > 0))
        return;
    chart_->setView(x, y);
}

void ChartNavigator::panBy(QPoint delta) {
    // The pan is computed from the ranges at the press and the total offset since then, so
    // successive moves do not add up their rounding.
    const QRect rect = chart_->axisRect()->rect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // Logarithmic time axis: a pixel is a ratio. Linear temperature axis: a pixel is degrees.
    const double ratio = std::pow(pressX_.upper / pressX_.lower, -double(delta.x()) / rect.width());
    const double degrees = double(delta.y()) / rect.height() * pressY_.size();
    chart_->setView(QCPRange(pressX_.lower * ratio, pressX_.upper * ratio),
                    QCPRange(pressY_.lower + degrees, pressY_.upper + degrees));
}

bool ChartNavigator::mousePress(QMouseEvent* event) {
    // A press during a drag is consumed, so a second button cannot restart the gesture. Presses
    // other than the ones below go to the chart.
    if (drag_ != Drag::None)
        return true;
    const Qt::KeyboardModifiers boxModifiers = Qt::ShiftModifier | Qt::ControlModifier;
    if (event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && (event->modifiers() & boxModifiers)))
        drag_ = Drag::Box;
    else if (event->button() == Qt::LeftButton)
        drag_ = Drag::Pan;
    else
        return false;
    button_ = event->button();
    pressPos_ = event->position().toPoint();
    pressX_ = chart_->xAxis->range();
    pressY_ = chart_->yAxis->range();
    moved_ = false;
    // Focus lets the Home and Menu keys reach this filter.
    chart_->setFocus(Qt::MouseFocusReason);
    return true;
}

bool ChartNavigator::mouseMove(QMouseEvent* event) {
    if (drag_ == Drag::None)
        return false;
    const QPoint pos = event->position().toPoint();
    // Until the pointer first leaves the slop, nothing moves. After that, moved_ stays set even if
    // the pointer comes back.
    if (!moved_ && (pos - pressPos_).manhattanLength() < clickSlop)
        return true;
    moved_ = true;
    if (drag_ == Drag::Pan) {
        panBy(pos - pressPos_);
    } else {
        band_->setGeometry(QRect(pressPos_, pos).normalized());
        band_->show();
    }
    return true;
}

bool ChartNavigator::mouseRelease(QMouseEvent* event) {
    // While dragging, releasing another button is consumed. Otherwise the release goes on to the
    // chart.
    if (drag_ == Drag::None || event->button() != button_)
        return drag_ != Drag::None;
    const Drag drag = drag_;
    drag_ = Drag::None;
    band_->hide();
    // A box that never moved is a click: the right button asks for the menu, and the left one with
    // modifiers does nothing.
    if (drag == Drag::Box && moved_)
        zoomToBox(pressPos_, event->position().toPoint());
    else if (drag == Drag::Box && button_ == Qt::RightButton)
        emit contextMenuRequested(event->globalPosition().toPoint());
    return true;
}

bool ChartNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (watched != chart_)
        return false;
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // 120 units make one notch. The vertical wheel is used first, and the horizontal one only
        // when the vertical delta is 0. Every wheel event is consumed, even a zero one.
        const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120.0;
        if (notches != 0)
            zoomAt(wheel->position(), notches,
                   wheel->modifiers() & Qt::ControlModifier ? Qt::Vertical : Qt::Horizontal);
        return true;
    }
    case QEvent::MouseButtonPress:
        return mousePress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return mouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return mouseRelease(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        // Clears any drag state and the band before the view is reset.
        drag_ = Drag::None;
        band_->hide();
        chart_->showDefaultView();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Home) {
            chart_->showDefaultView();
            return true;
        }
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Menu) {
            // The Menu key has no pointer position, so the menu opens at the centre of the plot
            // area.
            emit contextMenuRequested(chart_->mapToGlobal(chart_->axisRect()->rect().center()));
            return true;
        }
        return false;
    default:
        return false;
    }
}
