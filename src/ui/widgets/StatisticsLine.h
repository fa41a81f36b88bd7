#pragma once

#include "RangeStatistics.h"
#include "ReferenceDeviation.h"

#include <QLabel>
#include <chrono>
#include <optional>

class ReferenceCurve;
class SeriesChart;

namespace vezha {
class GraphSeries;
class TextFormats;
} // namespace vezha

// The line under the plot: the readings in the visible time range, their lowest and highest with
// the times of them, their mean, the rate of change (the least-squares slope), and how many
// outages (gaps in time that break the line) lie between them, when there are any; then the rate
// now, the slope over the last readings (a minute's unless set), whatever the view. Recomputed
// once per turn of the event loop after the view or the points changed: one pass over the
// visible points, found by binary search.
class StatisticsLine final : public QLabel {
    Q_OBJECT
public:
    StatisticsLine(SeriesChart* chart, const vezha::GraphSeries& series,
                   const vezha::TextFormats& formats, QWidget* parent = nullptr);

    void refresh(); // at once
    const vezha::RangeStatistics& statistics() const { return statistics_; }
    // Degrees a minute over the readings of the last `rateWindow()` up to the last of them;
    // none for fewer than two temperatures within it.
    std::optional<double> liveRate() const { return liveRate_; }
    std::chrono::seconds rateWindow() const { return rateWindow_; }
    void setRateWindow(std::chrono::seconds window);
    QString textOf(const vezha::RangeStatistics& s) const;
    // A reference run on the graph: the line adds the largest deviation from it in view.
    void setReference(const ReferenceCurve* reference);
    // Of the readings in view; none without a reference run on the graph.
    const std::optional<vezha::ReferenceDeviation>& deviation() const { return deviation_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void schedule();
    void pointInserted(int index);
    void viewChanged();
    QString momentText(double x, bool withDate) const;
    void updateLiveRate();
    void updateDeviation(double low, double high);
    QString deviationText(bool withDate) const; // with the date as the line's other times

    SeriesChart* chart_;
    const vezha::GraphSeries& series_;
    const vezha::TextFormats& formats_;
    vezha::RangeStatistics statistics_;
    bool pending_ = false;      // figures out of date, worked out when next shown
    bool ofEveryPoint_ = false; // the figures were worked out for the default view
    std::chrono::seconds rateWindow_{60};
    std::optional<double> liveRate_;
    const ReferenceCurve* reference_ = nullptr;
    std::optional<vezha::ReferenceDeviation> deviation_;
};
