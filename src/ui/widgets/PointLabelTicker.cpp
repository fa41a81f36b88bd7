/*
 * Chooses the horizontal axis' ticks from the points in range and labels each one with that
 * point's label. Starting from the first point at or after the range's start, it keeps a point
 * only if its label clears the last kept label by the gap. It then searches ahead for the first
 * point past where the next label could fit, instead of stepping through each point.
 */
#include "PointLabelTicker.h"

#include "GraphSeries.h"
#include "SeriesChart.h"

#include <algorithm>

PointLabelTicker::PointLabelTicker(const SeriesChart& chart, const vezha::GraphSeries& series,
                                   const QCPAxis* axis)
    : chart_(chart), series_(series), axis_(axis) {}

void PointLabelTicker::generate(const QCPRange& range, const QLocale&, QChar, int,
                                QVector<double>& ticks, QVector<double>* subTicks,
                                QVector<QString>* tickLabels) {
    ticks.clear();
    if (subTicks)
        subTicks->clear();
    if (tickLabels)
        tickLabels->clear();
    // The width these labels are laid out for, which widthUsed() reports.
    widthUsed_ = axis_->axisRect()->width();

    // Display positions grow with x (clamping keeps the order), so points can be searched by it.
    const qsizetype count = series_.count();
    const QFontMetrics metrics(axis_->tickLabelFont());
    qsizetype it = chart_.firstAtOrAfterKey(range.lower);
    double lastPixel = 0;
    double lastHalfWidth = 0;
    while (it < count) {
        const double key = chart_.keyOf(it);
        if (key > range.upper)
            break;
        const double pixel = axis_->coordToPixel(key);
        const QString label = series_.label(it);
        const double halfWidth = metrics.horizontalAdvance(label) / 2.0;
        double nextPixel;
        // A point is kept when its centre is at least both half widths plus the gap from the last
        // kept one. For example, labels 40 and 60 wide need 20 + 30 + 12 = 62 pixels.
        if (ticks.isEmpty() || pixel - lastPixel >= lastHalfWidth + halfWidth + gap) {
            ticks.append(key);
            if (tickLabels)
                tickLabels->append(label);
            lastPixel = pixel;
            lastHalfWidth = halfWidth;
            nextPixel = pixel + 2 * halfWidth + gap; // assume the next label is as wide
        } else {
            nextPixel = lastPixel + lastHalfWidth + halfWidth + gap; // this one is wider
        }
        const qsizetype next = chart_.firstAtOrAfterKey(axis_->pixelToCoord(nextPixel));
        // The walk always moves at least one point forward, so the loop ends even when the search
        // lands on the same point.
        it = next > it ? next : it + 1;
    }
}
