/*
 * Works out the statistics over the series' index range for low to high, reading each point by its
 * index through over().
 */
#include "RangeStatistics.h"

#include "IndexIterator.h"

namespace vezha {

RangeStatistics RangeStatistics::of(const GraphSeries& series, double low, double high) {
    const GraphSeries::IndexRange range = series.indexRange(low, high);
    return over(
        IndexIterator{range.first}, IndexIterator{range.last},
        [&](qsizetype i) { return series.x(i); }, [&](qsizetype i) { return series.y(i); });
}

} // namespace vezha
