#include "SeriesChart.h"

#include "PointLabelTicker.h"
#include "recording/GraphSeries.h"

#include <algorithm>
#include <cmath>

SeriesChart::SeriesChart(const vezha::GraphSeries& series, QWidget* parent)
    : QCustomPlot(parent), series_(series) {
    setBackground(Qt::white);
    legend->setVisible(false);

    line_ = addGraph();
    line_->setPen(QPen(Qt::red));
    line_->setLineStyle(QCPGraph::lsLine);
    line_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    line_->setAdaptiveSampling(true);

    ticker_ = QSharedPointer<PointLabelTicker>::create(
        series, [this](double x) { return displayX(x); }, xAxis);
    xAxis->setScaleType(QCPAxis::stLogarithmic);
    xAxis->setTicker(ticker_);
    xAxis->setSubTicks(false);
    xAxis->setRange(0.1, 1);
    yAxis->setRange(yMinimum, yMaximum);
    // The horizontal axis ends at 95 % of the width; the right margin follows the width.
    axisRect()->setAutoMargins(QCP::msLeft | QCP::msTop | QCP::msBottom);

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

QColor SeriesChart::colourOf(quint32 colour) {
    if (colour == vezha::GraphPoint::SeriesColour)
        return Qt::red;
    return QColor::fromRgb(QRgb(colour & 0xFFFFFFu));
}

double SeriesChart::smallestPositiveX() const {
    const auto& points = series_.points();
    const auto positive = std::partition_point(points.begin(), points.end(),
                                               [](const vezha::GraphPoint& p) { return p.x <= 0; });
    return positive == points.end() ? 1.0 : positive->x;
}

QCPGraph* SeriesChart::pointGraph(quint32 colour) {
    if (QCPGraph* graph = points_.value(colour))
        return graph;
    QCPGraph* graph = addGraph();
    const QColor c = colourOf(colour);
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(c), QBrush(c), 3));
    graph->setAdaptiveSampling(true);
    points_.insert(colour, graph);
    return graph;
}

void SeriesChart::onInserted(int index) {
    const auto& points = series_.points();
    const vezha::GraphPoint& p = points.at(std::size_t(index));
    // Points at the left edge share one x and must keep their order before the first positive
    // one, and they move with the edge: rare enough to redo the whole set.
    if (p.x <= 0 || (points.front().x <= 0 && smallestPositiveX() != leftEdge_)) {
        onReset();
        return;
    }
    leftEdge_ = smallestPositiveX();
    const double x = displayX(p.x);
    line_->addData(x, p.y);
    pointGraph(p.colour)->addData(x, p.y);
    fitRange();
    scheduleReplot();
}

void SeriesChart::onReset() {
    leftEdge_ = smallestPositiveX();
    const auto& points = series_.points();
    QVector<QCPGraphData> all;
    all.reserve(qsizetype(points.size()));
    QHash<quint32, QVector<QCPGraphData>> byColour;
    for (const auto& p : points) {
        const QCPGraphData d(displayX(p.x), p.y);
        all.append(d);
        byColour[p.colour].append(d);
    }
    line_->data()->set(all, true);
    for (auto it = points_.begin(); it != points_.end(); ++it)
        it.value()->data()->clear();
    for (auto it = byColour.begin(); it != byColour.end(); ++it)
        pointGraph(it.key())->data()->set(it.value(), true);
    fitRange();
    scheduleReplot();
}

void SeriesChart::fitRange() {
    const auto& points = series_.points();
    if (points.empty())
        return;
    double low = std::log(displayX(points.front().x));
    double high = std::log(displayX(points.back().x));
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
