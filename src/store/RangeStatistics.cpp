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
    s.take(x, y);
    s.finish();
    return s;
}

void RangeStatistics::take(double x, double y) {
    if (temperatures() == 1) {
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
    lastX = x;
    const double minutes = (x - firstX) * 24 * 60;
    const double rise = y - firstY;
    sumMinutes += minutes;
    sumMinutesSquared += minutes * minutes;
    sumRise += rise;
    sumMinutesRise += minutes * rise;
}

void RangeStatistics::finish() {
    ratePerMinute.reset();
    const auto n = double(temperatures());
    if (n == 0)
        return;
    mean = sum / n;
    const double spread = n * sumMinutesSquared - sumMinutes * sumMinutes;
    if (n >= 2 && spread > 0)
        ratePerMinute = (n * sumMinutesRise - sumMinutes * sumRise) / spread;
}

} // namespace vezha
