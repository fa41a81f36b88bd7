/*
 * Walks the series' points in the range once. Each temperature is compared with the reference's
 * value at the same time elapsed since `origin`, and the deviation of the largest size is kept.
 */
#include "ReferenceDeviation.h"

#include "GraphSeries.h"
#include "RangeStatistics.h"
#include "ReferenceRun.h"

#include <cmath>

namespace vezha {

void ReferenceDeviation::take(double x, double deviation) {
    // The first comparison is always taken; the strict > keeps the earlier of equal sizes.
    if (compared++ == 0 || std::abs(deviation) > std::abs(largest)) {
        largest = deviation;
        largestX = x;
    }
}

ReferenceDeviation ReferenceDeviation::of(const GraphSeries& series, const ReferenceRun& reference,
                                          double origin, double low, double high) {
    ReferenceDeviation d;
    const GraphSeries::IndexRange range = series.indexRange(low, high);
    // One cursor that only moves forward serves the whole pass, since the points come in x order.
    ReferenceRun::Cursor cursor(reference);
    for (qsizetype i = range.first; i < range.last; ++i) {
        const double y = series.y(i);
        if (y == RangeStatistics::nothingInSight)
            continue;
        const double x = series.x(i);
        if (const std::optional<double> value = cursor.valueAfter(x - origin))
            d.take(x, y - *value);
    }
    return d;
}

} // namespace vezha
