/*
 * Places the axis ticks on the series' own points, each labelled with that point's label, and
 * leaves out a point whose label would overlap the last one kept. After each point it
 * binary-searches ahead to the first point whose label could fit, so the cost follows the labels
 * shown rather than the number of points.
 */
#include "PointLabelTicker.h"

#include "recording/GraphSeries.h"

#include <algorithm>

PointLabelTicker::PointLabelTicker(const vezha::GraphSeries& series,
                                   std::function<double(double)> displayX, const QCPAxis* axis)
    : series_(series), displayX_(std::move(displayX)), axis_(axis) {}

void PointLabelTicker::generate(const QCPRange& range, const QLocale&, QChar, int,
                                QVector<double>& ticks, QVector<double>* subTicks,
                                QVector<QString>* tickLabels) {
    ticks.clear();
    if (subTicks)
        subTicks->clear();
    if (tickLabels)
        tickLabels->clear();
    // Recorded so that the chart, after a replot, can compare it with the axis width and lay the
    // labels out again when the two differ.
    widthUsed_ = axis_->axisRect()->width();

    const auto& points = series_.points();
    // Display positions grow with x (clamping keeps the order), so points can be searched by it.
    const auto firstAtOrAfter = [&](double key) {
        return std::partition_point(points.begin(), points.end(), [&](const vezha::GraphPoint& p) {
            return displayX_(p.x) < key;
        });
    };
    const QFontMetrics metrics(axis_->tickLabelFont());
    auto it = firstAtOrAfter(range.lower);
    double lastPixel = 0;
    double lastHalfWidth = 0;
    while (it != points.end()) {
        const double key = displayX_(it->x);
        if (key > range.upper)
            break;
        const double pixel = axis_->coordToPixel(key);
        const double halfWidth = metrics.horizontalAdvance(it->label) / 2.0;
        double nextPixel;
        // A label is kept when its centre lies at least both half-widths plus gap from the last
        // kept centre: with the last at pixel 100 and half-widths 15 and 10, it needs pixel 125 +
        // gap or more.
        if (ticks.isEmpty() || pixel - lastPixel >= lastHalfWidth + halfWidth + gap) {
            ticks.append(key);
            if (tickLabels)
                tickLabels->append(it->label);
            lastPixel = pixel;
            lastHalfWidth = halfWidth;
            nextPixel = pixel + 2 * halfWidth + gap; // assume the next label is as wide
        } else {
            nextPixel = lastPixel + lastHalfWidth + halfWidth + gap; // this one is wider
        }
        const auto next = firstAtOrAfter(axis_->pixelToCoord(nextPixel));
        // Moving at least one point ends the loop even when the search lands at or before the
        // current point.
        it = next > it ? next : it + 1;
    }
}
