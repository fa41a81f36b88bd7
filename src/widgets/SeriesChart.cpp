#include "SeriesChart.h"

#include "PointGraph.h"
#include "PointLabelTicker.h"
#include "recording/GraphSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // Registers itself with the chart, as addGraph() would.
    QCPGraph* graph = new PointGraph(xAxis, yAxis);
    const QColor c = colourOf(colour);
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(c), QBrush(c), 3));
    graph->setAdaptiveSampling(true);
    points_.insert(colour, graph);
    return graph;
}

namespace {

// Puts `point` at `index` of the line's points. Readings taken after a file was opened go near
// the front of a million points: there the container keeps room, so the few points before the
// new one move down by one instead of everything after it moving up.
void insertAt(QCPGraphDataContainer& data, int index, const QCPGraphData& point) {
    const int size = data.size();
    if (index <= 0 || index >= size / 2) {
        data.add(point); // appends and prepends are cheap; near the end the tail is short
        return;
    }
    QCPGraphData room = *data.constBegin();
    room.key -= 1; // sorts first, so the container takes it at the front
    data.add(room);
    std::move(data.begin() + 1, data.begin() + 1 + index, data.begin());
    *(data.begin() + index) = point;
}

} // namespace

void SeriesChart::onInserted(int index) {
    const auto& points = series_.points();
    const vezha::GraphPoint& p = points.at(std::size_t(index));
    // Points at the left edge share one x and must keep their order before the first positive
    // one, and they move with the edge: rare enough to redo the whole set.
    if (p.x <= 0 || (points.front().x <= 0 && smallestPositiveX() != leftEdge_)) {
        setAllPoints();
        if (defaultView_)
            fitRange();
        scheduleReplot();
        return;
    }
    leftEdge_ = smallestPositiveX();
    const double x = displayX(p.x);
    insertAt(*line_->data(), index, QCPGraphData(x, p.y));
    pointGraph(p.colour)->addData(x, p.y);
    if (defaultView_)
        fitRange();
    scheduleReplot();
}

void SeriesChart::onReset() {
    setAllPoints();
    // New points altogether (a file opened, the graph cleared): shown whole.
    showDefaultView();
}

void SeriesChart::setAllPoints() {
    leftEdge_ = smallestPositiveX();
    const auto& points = series_.points();
    QVector<QCPGraphData> all(qsizetype(points.size()));
    QCPGraphData* out = all.data();
    bool oneColour = true;
    const quint32 firstColour = points.empty() ? 0 : points.front().colour;
    for (const auto& p : points) {
        *out++ = QCPGraphData(displayX(p.x), p.y);
        oneColour = oneColour && p.colour == firstColour;
    }
    line_->data()->set(all, true);
    for (auto it = points_.begin(); it != points_.end(); ++it)
        it.value()->data()->clear();
    if (oneColour && !points.empty()) {
        // A loaded file is all of one colour: its squares are the line's points.
        pointGraph(points.front().colour)->data()->set(all, true);
    } else {
        QHash<quint32, QVector<QCPGraphData>> byColour;
        for (qsizetype i = 0; i < all.size(); ++i)
            byColour[points[std::size_t(i)].colour].append(all[i]);
        for (auto it = byColour.begin(); it != byColour.end(); ++it)
            pointGraph(it.key())->data()->set(it.value(), true);
    }
}

void SeriesChart::showDefaultView() {
    const bool wasDefault = defaultView_;
    defaultView_ = true;
    yAxis->setRange(yMinimum, yMaximum);
    if (series_.points().empty())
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
