/*
 * Shows a readout for the reading nearest the mouse: dashed cross-hair lines, a circle marker, and
 * a label with the date, time and temperature. When a reference curve is set, the label also shows
 * the comparison value and the signed difference. The items sit on their own buffered layer above
 * "main", so showing, moving or hiding them replots only that layer. The event filter follows
 * moves with no button held and hides the readout on leave or drag. refresh() reruns showAt at the
 * last pointer position when the series grows or resets, the view changes, or the reference
 * changes. pointer_ keeps that position even when nothing is shown, and index_ holds the reading
 * shown.
 */
#include "ChartReadout.h"

#include "DateTimeNumber.h"
#include "GraphSeries.h"
#include "ReferenceCurve.h"
#include "SeriesChart.h"
#include "TextFormats.h"

#include <QLocale>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

ChartReadout::ChartReadout(SeriesChart* chart, const vezha::GraphSeries& series,
                           const vezha::TextFormats& formats)
    : QObject(chart), chart_(chart), series_(series), formats_(formats) {
    // The layer's name is ChartReadout::layerName, which ChartPicture looks up to hide the readout
    // in pictures.
    chart_->addLayer(QString::fromLatin1(layerName), chart_->layer(QStringLiteral("main")),
                     QCustomPlot::limAbove);
    layer_ = chart_->layer(QString::fromLatin1(layerName));
    layer_->setMode(QCPLayer::lmBuffered);

    const QPen pen(QColor(0x40, 0x40, 0x40), 0, Qt::DashLine);
    vertical_ = new QCPItemStraightLine(chart_);
    horizontal_ = new QCPItemStraightLine(chart_);
    for (QCPItemStraightLine* line : {vertical_, horizontal_}) {
        line->setPen(pen);
        line->setSelectable(false);
    }
    marker_ = new QCPItemTracer(chart_);
    marker_->setStyle(QCPItemTracer::tsCircle);
    marker_->setSize(9);
    marker_->setPen(QPen(Qt::black, 1.5));
    marker_->setSelectable(false);
    label_ = new QCPItemText(chart_);
    label_->setPadding(QMargins(4, 2, 4, 2));
    label_->setBrush(QColor(255, 255, 225, 235));
    label_->setPen(QPen(QColor(0x80, 0x80, 0x80)));
    label_->setSelectable(false);
    label_->setClipToAxisRect(true);
    // The label is placed in pixels, so showAt computes its place from the point's pixels.
    label_->position->setType(QCPItemPosition::ptAbsolute);
    for (QCPAbstractItem* item :
         std::initializer_list<QCPAbstractItem*>{vertical_, horizontal_, marker_, label_}) {
        item->setLayer(layer_);
        item->setVisible(false);
    }

    // Mouse tracking delivers moves with no button held, which the readout follows.
    chart_->setMouseTracking(true);
    chart_->installEventFilter(this);
    connect(&series_, &vezha::GraphSeries::inserted, this, &ChartReadout::refresh);
    connect(&series_, &vezha::GraphSeries::reset, this, &ChartReadout::refresh);
    connect(chart_, &SeriesChart::viewChanged, this, &ChartReadout::refresh);
}

// Clamps a value into the visible temperature range: with a range of 0 to 500, 620 is drawn at
// 500.
double ChartReadout::shownValue(double value) const {
    const QCPRange range = chart_->yAxis->range();
    return std::clamp(value, range.lower, range.upper);
}

double ChartReadout::pixelY(double value) const {
    return chart_->yAxis->coordToPixel(shownValue(value));
}

std::optional<std::size_t> ChartReadout::nearestIndex(QPoint pixel) const {
    const auto size = std::size_t(series_.count());
    if (size == 0)
        return std::nullopt;
    const QCPAxis* x = chart_->xAxis;
    const auto pixelX = [&](std::size_t i) { return x->coordToPixel(chart_->keyOf(qsizetype(i))); };
    const auto firstAtOrRightOf = [&](double pixelColumn) {
        return std::min(size, std::size_t(chart_->firstAtOrAfterKey(x->pixelToCoord(pixelColumn))));
    };
    // The nearest across, on either side of the pointer.
    const std::size_t right = firstAtOrRightOf(pixel.x());
    // The nearest point across is the first at or right of the pointer, or the last point when
    // none is. The left neighbour wins when it is as close or closer: with neighbours at 98 and
    // 103 and the pointer at 100, it is the left one.
    std::size_t best = right < size ? right : size - 1;
    if (right > 0 && (right == size || std::abs(pixelX(right - 1) - pixel.x()) <=
                                           std::abs(pixelX(right) - pixel.x())))
        best = right - 1;
    // Among the points a few pixels across, the nearest on the screen. Where a million points
    // crowd, only so many are looked at: the pointer cannot tell them apart anyway.
    constexpr std::size_t most = 50'000;
    std::size_t from = firstAtOrRightOf(pixel.x() - nearPixels);
    // The +1 keeps points in the column nearPixels to the right inside the half-open window.
    std::size_t to = firstAtOrRightOf(pixel.x() + nearPixels + 1);
    // The cap centres the window on best: with 0 to 200,000 and best at 100,000, only 75,000 to
    // 125,000 are looked at.
    if (to - from > most) {
        from = std::max(from, best > most / 2 ? best - most / 2 : 0);
        to = std::min(to, from + most);
    }
    double bestDistance = std::numeric_limits<double>::infinity();
    std::optional<std::size_t> nearest;
    for (std::size_t i = from; i < to; ++i) {
        const double dx = pixelX(i) - pixel.x();
        const double dy = pixelY(series_.y(qsizetype(i))) - pixel.y();
        // Squared distance is enough for comparing. The strict < keeps the leftmost of equally
        // near points.
        const double distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            nearest = i;
        }
    }
    // Falls back to the nearest across when the window holds no points.
    return nearest ? nearest : std::optional<std::size_t>(best);
}

QString ChartReadout::textOf(std::size_t index) const {
    const vezha::Reading& p = series_.at(qsizetype(index));
    const QDateTime at = vezha::DateTimeNumber::toDateTime(p.x());
    const QString value = vezha::TextFormats::valueText(p.value);
    const QString text =
        QStringLiteral("%1 %2\n%3 °C")
            .arg(formats_.dateText(at.date()), formats_.timeText(at.time()), value);
    // 65535, nothing in the pyrometer's sight, is no temperature to compare.
    const std::optional<double> reference =
        reference_ && p.value != 65535 ? reference_->valueAt(p.x()) : std::nullopt;
    if (!reference)
        return text;
    QLocale locale; // the decimal sign of the regional settings, no thousands separator
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto degrees = [&](double v) {
        // Rounding comes before the whole-number test, so 12.96 shows as "13" and 12.34 as "12.3".
        v = std::round(v * 10) / 10; // as shown: a tenth of a degree
        return v == std::trunc(v) ? QString::number(qint64(v)) : locale.toString(v, 'f', 1);
    };
    const double difference = p.value - *reference;
    // The sign always, so that a glance tells above from below.
    const QString signedDifference = (difference > 0   ? locale.positiveSign()
                                      : difference < 0 ? locale.negativeSign()
                                                       : QString()) +
                                     degrees(std::abs(difference));
    return text + QStringLiteral("\nпорівняння %1 °C, різниця %2 °C")
                      .arg(degrees(*reference), signedDifference);
}

void ChartReadout::setReference(const ReferenceCurve* reference) {
    reference_ = reference;
    // Changes of the new curve refresh the label.
    if (reference_)
        connect(reference_, &ReferenceCurve::changed, this, &ChartReadout::refresh);
    // The refresh takes effect at once, so the label gains or loses its comparison line.
    refresh();
}

QString ChartReadout::text() const {
    // Empty while no reading is shown.
    return index_ ? label_->text() : QString();
}

void ChartReadout::showAt(QPoint pixel) {
    pointer_ = pixel;
    const QRect plot = chart_->axisRect()->rect();
    const std::optional<std::size_t> index =
        plot.contains(pixel) ? nearestIndex(pixel) : std::nullopt;
    if (!index) {
        hide();
        // hide() clears pointer_, so it is put back; a later refresh can then show a reading that
        // arrives under the pointer.
        pointer_ = pixel;
        return;
    }
    index_ = index;
    const double x = chart_->keyOf(qsizetype(*index));
    // A reading beyond the value axis is marked on its edge: the cross-hair goes there, and the
    // label names its own value.
    const double value = shownValue(series_.y(qsizetype(*index)));
    // Two points on one key make the vertical line, and two different keys at one value make the
    // horizontal one.
    vertical_->point1->setCoords(x, 0);
    vertical_->point2->setCoords(x, 1);
    horizontal_->point1->setCoords(1, value);
    horizontal_->point2->setCoords(2, value);
    marker_->position->setCoords(x, value);
    QString text = textOf(*index);
    if (annotation_) {
        // The annotation source is asked with the pointer's pixel x, and each string it returns
        // adds a note line.
        for (const QString& more : annotation_(pixel.x()))
            text += QStringLiteral("\nПримітка: ") + more;
    }
    label_->setText(text);
    // The label sits beside the point, on the side where there is room.
    const QPointF at(chart_->xAxis->coordToPixel(x), chart_->yAxis->coordToPixel(value));
    // The label extends towards the larger half of the plot: a point left of the centre gets its
    // label on the right.
    const bool right = at.x() < plot.center().x();
    const bool below = at.y() < plot.center().y();
    label_->setPositionAlignment((right ? Qt::AlignLeft : Qt::AlignRight) |
                                 (below ? Qt::AlignTop : Qt::AlignBottom));
    const QPointF offset(right ? 10 : -10, below ? 10 : -10);
    QPointF place = at + offset;
    // Clamping keeps the label's anchor inside the plot area.
    place.setX(std::clamp(place.x(), double(plot.left()), double(plot.right())));
    place.setY(std::clamp(place.y(), double(plot.top()), double(plot.bottom())));
    label_->position->setCoords(place);
    for (QCPAbstractItem* item :
         std::initializer_list<QCPAbstractItem*>{vertical_, horizontal_, marker_, label_})
        item->setVisible(true);
    layer_->replot();
}

void ChartReadout::hide() {
    pointer_.reset();
    // When nothing is shown, hide() skips the replot.
    if (!index_)
        return;
    index_.reset();
    for (QCPAbstractItem* item :
         std::initializer_list<QCPAbstractItem*>{vertical_, horizontal_, marker_, label_})
        item->setVisible(false);
    layer_->replot();
}

void ChartReadout::refresh() {
    // A hidden chart gets no readout, and its pointer position is cleared.
    if (pointer_ && chart_->isVisible())
        showAt(*pointer_);
    else
        hide();
}

bool ChartReadout::eventFilter(QObject* watched, QEvent* event) {
    if (watched != chart_)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() == Qt::NoButton)
            showAt(mouse->position().toPoint());
        else
            hide(); // while dragging or drawing a box
        break;
    }
    case QEvent::Leave:
        hide();
        break;
    default:
        break;
    }
    // Events are never consumed, so the chart and its other filters still receive them.
    return false;
}
