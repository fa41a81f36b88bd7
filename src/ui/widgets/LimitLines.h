#pragma once

#include <optional>

class QColor;
class QCustomPlot;
class QCPItemLine;

namespace vezha {
struct AlarmLimits;
}

// The alarm limits on a chart: a dashed line across the whole plot at each limit that is set,
// red for the upper and blue for the lower one. The lines belong to the chart; they follow the
// temperature axis as it zooms and pans.
class LimitLines {
public:
    explicit LimitLines(QCustomPlot& plot);

    void show(const vezha::AlarmLimits& limits);

private:
    QCPItemLine* makeLine(const QColor& colour);
    static void place(QCPItemLine* line, const std::optional<int>& temperature);

    QCustomPlot& plot_;
    QCPItemLine* high_ = nullptr;
    QCPItemLine* low_ = nullptr;
};
