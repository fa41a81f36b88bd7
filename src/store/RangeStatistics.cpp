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

RangeStatistics RangeStatistics::withNext(double x, double y, double firstY) const {
    RangeStatistics s = *this;
    if (s.count == 0) {
        s.minimum = s.maximum = y;
        s.minimumX = s.maximumX = s.firstX = x;
    } else if (y < s.minimum) {
        s.minimum = y;
        s.minimumX = x;
    } else if (y > s.maximum) {
        s.maximum = y;
        s.maximumX = x;
    }
    ++s.count;
    s.sum += y;
    s.mean = s.sum / double(s.count);
    s.lastX = x;
    const double minutes = (s.lastX - s.firstX) * 24 * 60;
    s.ratePerMinute.reset();
    if (s.count >= 2 && minutes > 0)
        s.ratePerMinute = (y - firstY) / minutes;
    return s;
}

} // namespace vezha
