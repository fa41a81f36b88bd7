#pragma once

#include <qcustomplot.h>

#include <QSharedPointer>

namespace vezha {
class GraphSeries;
}
class PointLabelTicker;
class ReadingsPlot;

// Draws the graph series as one red line with a small square at each point in the point's own
// colour. The vertical axis is fixed; the horizontal one is logarithmic, fits the points and shows
// their labels. Redraws are coalesced and skipped while the chart is hidden.
class SeriesChart final : public QCustomPlot {
    Q_OBJECT
public:
    explicit SeriesChart(const vezha::GraphSeries& series, QWidget* parent = nullptr);

    static constexpr double yMinimum = 412;
    static constexpr double yMaximum = 2000;

    ReadingsPlot* plot() const { return plot_; }
    // Where a point is drawn: a logarithmic axis has no place for x <= 0, so such points sit at
    // the left edge, on the smallest positive x.
    double displayX(double x) const { return x > 0 ? x : leftEdge_; }
    double keyOf(qsizetype index) const; // where point `index` is drawn
    // The first point drawn at `key` or to its right; the series' count if none.
    qsizetype firstAtOrAfterKey(double key) const;

    // The default view: temperatures 412..2000 and every point, following new ones. Any other
    // view (zoomed, panned) stays where it is while points arrive, until the default view is
    // shown again or the points are replaced.
    bool isDefaultView() const { return defaultView_; }
    void showDefaultView();
    void setView(const QCPRange& x, const QCPRange& y);
    // The x values of the points in view, ends included: everything in the default view; points
    // at the left edge count as in view while the edge is.
    QCPRange visibleXRange() const;

signals:
    void viewChanged(); // either axis' range, or the default view taken or left

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onInserted();
    void onReset();
    void fitRange();
    double smallestPositiveX() const;
    void scheduleReplot();

    const vezha::GraphSeries& series_;
    ReadingsPlot* plot_ = nullptr;
    QSharedPointer<PointLabelTicker> ticker_;
    double leftEdge_ = 1;
    bool stale_ = false;
    bool defaultView_ = true;
};
