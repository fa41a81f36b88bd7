#include "RangeStatistics.h"

namespace vezha {

RangeStatistics RangeStatistics::of(const GraphSeries::Points& points, double low, double high) {
    RangeStatistics s;
    const GraphSeries::IndexRange range = GraphSeries::indexRange(points, low, high);
    if (range.empty())
        return s;
    const auto begin = points.begin() + qsizetype(range.first);
    const auto end = points.begin() + qsizetype(range.last);
    s.count = qsizetype(range.size());
    s.minimum = s.maximum = begin->y;
    s.minimumX = s.maximumX = begin->x;
    double sum = 0;
    for (auto it = begin; it != end; ++it) {
        const double y = it->y;
        sum += y;
        if (y < s.minimum) {
            s.minimum = y;
            s.minimumX = it->x;
        }
        if (y > s.maximum) {
            s.maximum = y;
            s.maximumX = it->x;
        }
    }
    s.mean = sum / double(s.count);
    const GraphPoint& first = *begin;
    const GraphPoint& last = *(end - 1);
    s.firstX = first.x;
    s.lastX = last.x;
    const double minutes = (last.x - first.x) * 24 * 60;
    if (s.count >= 2 && minutes > 0)
        s.ratePerMinute = (last.y - first.y) / minutes;
    return s;
}

} // namespace vezha
