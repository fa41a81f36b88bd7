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
    if (y == nothingInSight)
        ++s.outOfRange;
    else
        s.take(x, y);
    return s;
}

void RangeStatistics::take(double x, double y) {
    const qsizetype n = temperatures();
    if (n == 1) {
        minimum = maximum = firstY = y;
        minimumX = maximumX = firstX = x;
    } else if (y < minimum) {
        minimum = y;
        minimumX = x;
    } else if (y > maximum) {
        maximum = y;
        maximumX = x;
    }
    sum += y;
    mean = sum / double(n);
    lastX = x;
    const double minutes = (x - firstX) * 24 * 60;
    const double dx = minutes - meanMinutes;
    meanMinutes += dx / double(n);
    sxx += dx * (minutes - meanMinutes);
    sxy += dx * (y - mean);
    ratePerMinute.reset();
    if (n >= 2 && sxx > 0)
        ratePerMinute = sxy / sxx;
}

} // namespace vezha
