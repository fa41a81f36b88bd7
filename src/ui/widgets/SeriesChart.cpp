#include "SeriesChart.h"

#include "GraphSeries.h"
#include "PointLabelTicker.h"
#include "ReadingsPlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

SeriesChart::SeriesChart(const vezha::GraphSeries& series, QWidget* parent)
    : QCustomPlot(parent), series_(series) {
    setBackground(Qt::white);
    legend->setVisible(false);

    // Registers itself with the chart, as addGraph() would.
    plot_ = new ReadingsPlot(
        xAxis, yAxis, series, [this](qsizetype i) { return keyOf(i); },
        [this](double key) { return firstAtOrAfterKey(key); });

    ticker_ = QSharedPointer<PointLabelTicker>::create(*this, series, xAxis);
    xAxis->setScaleType(QCPAxis::stLogarithmic);
    xAxis->setTicker(ticker_);
    xAxis->setSubTicks(false);
    xAxis->setRange(0.1, 1);
    yAxis->setRange(yMinimum, yMaximum);
    // The horizontal axis ends at 95 % of the width; the right margin follows the width.
    axisRect()->setAutoMargins(QCP::msLeft | QCP::msTop | QCP::msBottom);

    connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            &SeriesChart::viewChanged);
    connect(yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            &SeriesChart::viewChanged);
    connect(&series, &vezha::GraphSeries::inserted, this, &SeriesChart::onInserted);
    connect(&series, &vezha::GraphSeries::reset, this, &SeriesChart::onReset);
    // Labels are laid out before the axis gets its final width; once the width settles after a
    // resize, lay them out again for it.
    connect(this, &QCustomPlot::afterReplot, this, [this] {
        if (ticker_->widthUsed() != axisRect()->width())
            replot(rpQueuedReplot);
    });
    onReset();
}

double SeriesChart::smallestPositiveX() const {
    const qsizetype positive = series_.firstAfter(0);
    return positive == series_.count() ? 1.0 : series_.x(positive);
}

double SeriesChart::keyOf(qsizetype index) const {
    return displayX(series_.x(index));
}

qsizetype SeriesChart::firstAtOrAfterKey(double key) const {
    // Points at or before the date-time numbers' zero are all drawn at the left edge, which is
    // left of every other point.
    if (key <= leftEdge_)
        return 0;
    return series_.firstAtOrAfter(key);
}

void SeriesChart::onInserted() {
    leftEdge_ = smallestPositiveX();
    if (defaultView_)
        fitRange();
    scheduleReplot();
}

void SeriesChart::onReset() {
    leftEdge_ = smallestPositiveX();
    // New points altogether (a file opened, the graph cleared): shown whole.
    showDefaultView();
}

void SeriesChart::showDefaultView() {
    const bool wasDefault = defaultView_;
    defaultView_ = true;
    yAxis->setRange(yMinimum, yMaximum);
    if (series_.isEmpty())
        xAxis->setRange(0.1, 1);
    else
        fitRange();
    if (!wasDefault)
        emit viewChanged();
    scheduleReplot();
}

void SeriesChart::setView(const QCPRange& x, const QCPRange& y) {
    const bool wasDefault = defaultView_;
    defaultView_ = false;
    xAxis->setRange(x);
    yAxis->setRange(y);
    if (wasDefault)
        emit viewChanged();
    scheduleReplot();
}

QCPRange SeriesChart::visibleXRange() const {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (defaultView_)
        return QCPRange(-infinity, infinity);
    const QCPRange range = xAxis->range();
    return QCPRange(range.lower <= leftEdge_ && leftEdge_ <= range.upper ? -infinity : range.lower,
                    range.upper);
}

void SeriesChart::fitRange() {
    if (series_.isEmpty())
        return;
    double low = std::log(keyOf(0));
    double high = std::log(keyOf(series_.count() - 1));
    // A little room on both sides so the squares at the ends stay inside the axes.
    const double room = high > low ? (high - low) * 0.02 : 0.1;
    xAxis->setRange(std::exp(low - room), std::exp(high + room));
}

void SeriesChart::scheduleReplot() {
    if (isVisible())
        replot(rpQueuedReplot);
    else
        stale_ = true;
}

void SeriesChart::resizeEvent(QResizeEvent* event) {
    axisRect()->setMargins(QMargins(0, 0, qRound(width() * 0.05), 0));
    QCustomPlot::resizeEvent(event);
}

void SeriesChart::showEvent(QShowEvent* event) {
    QCustomPlot::showEvent(event);
    if (stale_) {
        stale_ = false;
        replot(rpQueuedReplot);
    }
}
