#include "RangeStatistics.h"

namespace vezha {

RangeStatistics RangeStatistics::of(const GraphSeries::Points& points, double low, double high) {
    const GraphSeries::IndexRange range = GraphSeries::indexRange(points, low, high);
    return over(
        points.begin() + qsizetype(range.first), points.begin() + qsizetype(range.last),
        [](const GraphPoint& p) { return p.x; }, [](const GraphPoint& p) { return p.y; });
}

} // namespace vezha
