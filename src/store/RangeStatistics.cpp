/*
 * Builds the range figures from a series and extends them by one reading; finish turns the running
 * sums into the mean and the least-squares slope.
 */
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
    // A 65535 reading is counted, but the figures stay as they were.
    if (y == nothingInSight) {
        ++s.outOfRange;
        return s;
    }
    s.take(x, y);
    s.finish();
    return s;
}

void RangeStatistics::finish() {
    ratePerMinute.reset();
    const auto n = double(temperatures());
    if (n == 0)
        return;
    mean = sum / n;
    // n·Σt² − (Σt)² is zero when all times are equal; for times 0 and 2 minutes it is 2·4 − 4 = 4.
    const double spread = n * sumMinutesSquared - sumMinutes * sumMinutes;
    if (n >= 2 && spread > 0)
        ratePerMinute = (n * sumMinutesRise - sumMinutes * sumRise) / spread;
}

} // namespace vezha
