#include "ReadingsPlot.h"

#include "GraphSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The series' gaps, walked along with the points as they are drawn left to right.
class GapCursor {
public:
    GapCursor(const std::vector<quint32>& after, qsizetype first)
        : end_(after.end()), next_(std::upper_bound(after.begin(), end_, quint32(first))) {}
    // Whether point i comes after a gap; i only grows from one call to the next.
    bool before(qsizetype i) {
        while (next_ != end_ && qsizetype(*next_) < i)
            ++next_;
        return next_ != end_ && qsizetype(*next_) == i;
    }

private:
    std::vector<quint32>::const_iterator end_;
    std::vector<quint32>::const_iterator next_;
};

const QPointF kBreak(std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::quiet_NaN());

vezha::Extent extentOf(const vezha::Reading& r) {
    vezha::Extent e;
    e.add(r);
    return e;
}

} // namespace

ReadingsPlot::ReadingsPlot(QCPAxis* keyAxis, QCPAxis* valueAxis, const vezha::GraphSeries& series,
                           std::function<double(qsizetype)> keyOf,
                           std::function<qsizetype(double)> firstAtOrAfter)
    : QCPAbstractPlottable(keyAxis, valueAxis), series_(series), keyOf_(std::move(keyOf)),
      firstAtOrAfter_(std::move(firstAtOrAfter)) {
    setPen(QPen(Qt::red));
    setBrush(Qt::NoBrush);
    setSelectable(QCP::stNone);
}

QColor ReadingsPlot::colourOf(quint32 colour) {
    if (colour == vezha::GraphSeries::SeriesColour)
        return Qt::red;
    return QColor::fromRgb(QRgb(colour & 0xFFFFFFu));
}

void ReadingsPlot::setPlainColour(const QColor& colour) {
    plainColour_ = colour;
    setPen(QPen(colour));
}

double ReadingsPlot::selectTest(const QPointF&, bool, QVariant*) const {
    return -1; // the graph's points are read with the readout, not selected
}

QCPRange ReadingsPlot::getKeyRange(bool& foundRange, QCP::SignDomain) const {
    foundRange = !series_.isEmpty();
    if (!foundRange)
        return {};
    return QCPRange(keyOf_(0), keyOf_(series_.count() - 1));
}

QCPRange ReadingsPlot::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const {
    foundRange = !series_.isEmpty();
    if (!foundRange)
        return {};
    const vezha::Extent e = series_.extent(0, series_.count());
    return QCPRange(e.minimum, e.maximum);
}

double ReadingsPlot::valuePixel(double value) const {
    return mValueAxis->coordToPixel(value);
}

void ReadingsPlot::draw(QCPPainter* painter) {
    QCPAxis* keyAxis = mKeyAxis.data();
    QCPAxis* valueAxis = mValueAxis.data();
    line_.clear();
    markers_.clear();
    if (!keyAxis || !valueAxis || series_.isEmpty())
        return;
    const QRect rect = keyAxis->axisRect()->rect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return; // a chart never laid out (its window not shown yet) has nowhere to draw
    const QCPRange range = keyAxis->range();
    // The points in view and one beyond each side, so that the line runs on to the edges.
    const qsizetype first = std::max<qsizetype>(0, firstAtOrAfter_(range.lower) - 1);
    const qsizetype last = std::min<qsizetype>(
        series_.count(), firstAtOrAfter_(std::nextafter(range.upper, HUGE_VAL)) + 1);
    if (first >= last)
        return;
    vezha::EdgeMarkers marks(valueAxis->range().lower, valueAxis->range().upper);
    if (last - first <= densePerPixel * rect.width())
        drawEach(painter, first, last, rect, marks);
    else
        drawColumns(painter, first, last, rect, marks);
    markers_ = marks.markers();
    drawMarkers(painter, rect);
}

void ReadingsPlot::drawLine(QCPPainter* painter) {
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    // A polyline from one break to the next; a point alone between two gaps has only its square.
    const QPointF* const end = line_.constData() + line_.size();
    const QPointF* from = line_.constData();
    while (from != end) {
        const QPointF* to =
            std::find_if(from, end, [](const QPointF& p) { return std::isnan(p.x()); });
        if (to - from > 1)
            painter->drawPolyline(from, int(to - from));
        from = to == end ? end : to + 1;
    }
}

void ReadingsPlot::drawMarkers(QCPPainter* painter, const QRect& rect) {
    if (markers_.empty())
        return;
    applyScattersAntialiasingHint(painter);
    const double half = markerSize / 2;
    const double height = markerSize * 0.8;
    for (const vezha::EdgeMarkers::Marker& m : markers_) {
        const QColor c =
            shownColour(m.kinds == vezha::Extent::Opened ? vezha::GraphSeries::Blue
                                                         : vezha::GraphSeries::SeriesColour);
        painter->setPen(QPen(c, 1));
        painter->setBrush(c);
        const double x = m.column + 0.5;
        // The point on the edge, the base inside the plot.
        const bool top = m.edge == vezha::EdgeMarkers::Edge::Top;
        const double edge = top ? rect.top() + 0.5 : rect.bottom() + 0.5;
        const double base = top ? edge + height : edge - height;
        const QPointF triangle[] = {{x, edge}, {x - half, base}, {x + half, base}};
        painter->drawPolygon(triangle, 3);
    }
}

void ReadingsPlot::drawEach(QCPPainter* painter, qsizetype first, qsizetype last, const QRect& rect,
                            vezha::EdgeMarkers& marks) {
    QVector<QPointF> points;
    points.reserve(last - first);
    line_.reserve(last - first + 8);
    GapCursor gaps(series_.gaps().after(), first);
    for (qsizetype i = first; i < last; ++i) {
        const QPointF p(mKeyAxis->coordToPixel(keyOf_(i)), valuePixel(series_.y(i)));
        points.append(p);
        if (i > first && gaps.before(i))
            line_.append(kBreak);
        line_.append(p);
        const double column = std::floor(p.x());
        if (column >= rect.left() && column <= rect.right()) // not the points beyond the ends
            marks.add(column, extentOf(series_.at(i)));
    }
    drawLine(painter);

    applyScattersAntialiasingHint(painter);
    quint32 styled = 0;
    QCPScatterStyle style;
    for (qsizetype i = first; i < last; ++i) {
        const quint32 colour = series_.colour(i);
        if (i == first || colour != styled) {
            const QColor c = shownColour(colour);
            style = QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(c), QBrush(c), squareSize);
            style.applyTo(painter, mPen);
            styled = colour;
        }
        const QPointF& p = points[i - first];
        style.drawShape(painter, p.x(), p.y());
    }
}

void ReadingsPlot::drawColumns(QCPPainter* painter, qsizetype first, qsizetype last,
                               const QRect& rect, vezha::EdgeMarkers& marks) {
    QCPAxis* keyAxis = mKeyAxis.data();
    // Column by column: the points whose key falls in it, found by two binary searches; the line
    // goes from the column's first value through its lowest and highest to its last.
    struct Column {
        double pixel;
        vezha::Extent extent;
        qsizetype from;
        qsizetype to;
    };
    QVector<Column> columns;
    columns.reserve(rect.width() + 4);
    QVector<QPointF>& line = line_;
    line.reserve(5 * (rect.width() + 4));
    // A gap inside a column is narrower than a pixel; one between columns breaks the line.
    GapCursor gaps(series_.gaps().after(), first);
    qsizetype i = first;
    while (i < last) {
        const double column = std::floor(keyAxis->coordToPixel(keyOf_(i)));
        const qsizetype end =
            std::clamp<qsizetype>(firstAtOrAfter_(keyAxis->pixelToCoord(column + 1)), i + 1, last);
        const vezha::Extent e = series_.extent(i, end);
        const double x = column + 0.5;
        if (i > first && gaps.before(i))
            line.append(kBreak);
        line.append(QPointF(x, valuePixel(series_.y(i))));
        if (end - i > 1) {
            line.append(QPointF(x, valuePixel(e.minimum)));
            line.append(QPointF(x, valuePixel(e.maximum)));
            line.append(QPointF(x, valuePixel(series_.y(end - 1))));
        }
        columns.append({column, e, i, end});
        if (column >= rect.left() && column <= rect.right())
            marks.add(column, e);
        i = end;
    }
    drawLine(painter);

    // A square of size s at (x, y) covers x - s/2 .. x + s/2; the squares of one column cover one
    // rectangle, from its lowest to its highest value, in the colour of its points.
    const double half = squareSize / 2;
    painter->setPen(Qt::NoPen);
    painter->setAntialiasing(false); // whole pixels: smoothing their edges would only cost time
    const auto fill = [&](double column, qint32 low, qint32 high, quint32 colour) {
        const double left = std::floor(column - half);
        const double right = std::ceil(column + 1 + half) + 1;
        const double top = std::floor(valuePixel(high) - half);
        const double bottom = std::ceil(valuePixel(low) + half) + 1;
        painter->setBrush(shownColour(colour));
        painter->drawRect(QRectF(left, top, right - left, bottom - top));
    };
    for (const Column& c : columns) {
        const quint8 kinds = c.extent.kinds;
        if (kinds != (vezha::Extent::Recorded | vezha::Extent::Opened)) {
            fill(c.pixel, c.extent.minimum, c.extent.maximum,
                 kinds == vezha::Extent::Opened ? vezha::GraphSeries::Blue
                                                : vezha::GraphSeries::SeriesColour);
            continue;
        }
        // Recorded and opened readings in one column: rare, so each kind's extent is found by
        // going through the column's points, unless there are too many to go through.
        constexpr qsizetype kMostLookedAt = 65536;
        if (c.to - c.from > kMostLookedAt) {
            fill(c.pixel, c.extent.minimum, c.extent.maximum, vezha::GraphSeries::SeriesColour);
            continue;
        }
        vezha::Extent recorded, opened;
        for (qsizetype k = c.from; k < c.to; ++k)
            (series_.at(k).opened ? opened : recorded).add(series_.at(k));
        fill(c.pixel, recorded.minimum, recorded.maximum, vezha::GraphSeries::SeriesColour);
        fill(c.pixel, opened.minimum, opened.maximum, vezha::GraphSeries::Blue);
    }
}

void ReadingsPlot::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    painter->setPen(mPen);
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}
