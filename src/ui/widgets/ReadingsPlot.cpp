#include "ReadingsPlot.h"

#include "GraphSeries.h"

#include <algorithm>
#include <cmath>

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
    if (last - first <= densePerPixel * rect.width())
        drawEach(painter, first, last);
    else
        drawColumns(painter, first, last, rect);
}

void ReadingsPlot::drawEach(QCPPainter* painter, qsizetype first, qsizetype last) {
    QVector<QPointF> points;
    points.reserve(last - first);
    for (qsizetype i = first; i < last; ++i)
        points.append(QPointF(mKeyAxis->coordToPixel(keyOf_(i)), valuePixel(series_.y(i))));
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    if (points.size() > 1)
        painter->drawPolyline(points.constData(), int(points.size()));

    applyScattersAntialiasingHint(painter);
    quint32 styled = 0;
    QCPScatterStyle style;
    for (qsizetype i = first; i < last; ++i) {
        const quint32 colour = series_.colour(i);
        if (i == first || colour != styled) {
            const QColor c = colourOf(colour);
            style = QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(c), QBrush(c), squareSize);
            style.applyTo(painter, mPen);
            styled = colour;
        }
        const QPointF& p = points[i - first];
        style.drawShape(painter, p.x(), p.y());
    }
}

void ReadingsPlot::drawColumns(QCPPainter* painter, qsizetype first, qsizetype last,
                               const QRect& rect) {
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
    QVector<QPointF> line;
    line.reserve(4 * (rect.width() + 4));
    qsizetype i = first;
    while (i < last) {
        const double column = std::floor(keyAxis->coordToPixel(keyOf_(i)));
        const qsizetype end =
            std::clamp<qsizetype>(firstAtOrAfter_(keyAxis->pixelToCoord(column + 1)), i + 1, last);
        const vezha::Extent e = series_.extent(i, end);
        const double x = column + 0.5;
        line.append(QPointF(x, valuePixel(series_.y(i))));
        if (end - i > 1) {
            line.append(QPointF(x, valuePixel(e.minimum)));
            line.append(QPointF(x, valuePixel(e.maximum)));
            line.append(QPointF(x, valuePixel(series_.y(end - 1))));
        }
        columns.append({column, e, i, end});
        i = end;
    }
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(line.constData(), int(line.size()));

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
        painter->setBrush(colourOf(colour));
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
