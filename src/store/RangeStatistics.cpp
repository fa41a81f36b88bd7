#include "RangeStatistics.h"

#include "IndexIterator.h"

namespace vezha {

RangeStatistics RangeStatistics::of(const GraphSeries& series, double low, double high) {
    const GraphSeries::IndexRange range = series.indexRange(low, high);
    RangeStatistics s = over(
        IndexIterator{range.first}, IndexIterator{range.last},
        [&](qsizetype i) { return series.x(i); }, [&](qsizetype i) { return series.y(i); });
    s.gaps = series.gaps().within(range.first, range.last);
    return s;
}

RangeStatistics RangeStatistics::withNext(double x, double y) const {
    RangeStatistics s = *this;
    ++s.count;
    if (y == nothingInSight) {
        ++s.outOfRange;
        return s;
    }
    if (s.temperatures() == 1) {
        s.minimum = s.maximum = s.firstY = y;
        s.minimumX = s.maximumX = s.firstX = x;
    } else if (y < s.minimum) {
        s.minimum = y;
        s.minimumX = x;
    } else if (y > s.maximum) {
        s.maximum = y;
        s.maximumX = x;
    }
    s.sum += y;
    s.mean = s.sum / double(s.temperatures());
    s.lastX = x;
    const double minutes = (s.lastX - s.firstX) * 24 * 60;
    s.ratePerMinute.reset();
    if (s.temperatures() >= 2 && minutes > 0)
        s.ratePerMinute = (y - s.firstY) / minutes;
    return s;
}

} // namespace vezha
