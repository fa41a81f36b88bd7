#pragma once

#include "RangeStatistics.h"

#include <QLabel>

class SeriesChart;

namespace vezha {
class GraphSeries;
class TextFormats;
} // namespace vezha

// The line under the plot: the readings in the visible time range, their lowest and highest with
// the times of them, their mean, the rate of change from the first to the last, and how many
// outages (gaps in time that break the line) lie between them, when there are any. Recomputed
// once per turn of the event loop after the view or the points changed: one pass over the
// visible points, found by binary search.
class StatisticsLine final : public QLabel {
    Q_OBJECT
public:
    StatisticsLine(SeriesChart* chart, const vezha::GraphSeries& series,
                   const vezha::TextFormats& formats, QWidget* parent = nullptr);

    void refresh(); // at once
    const vezha::RangeStatistics& statistics() const { return statistics_; }
    QString textOf(const vezha::RangeStatistics& s) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void schedule();
    void pointInserted(int index);
    void viewChanged();
    QString momentText(double x, bool withDate) const;

    SeriesChart* chart_;
    const vezha::GraphSeries& series_;
    const vezha::TextFormats& formats_;
    vezha::RangeStatistics statistics_;
    bool pending_ = false;      // figures out of date, worked out when next shown
    bool ofEveryPoint_ = false; // the figures were worked out for the default view
};
