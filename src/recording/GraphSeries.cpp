#include "GraphSeries.h"

#include <algorithm>

namespace vezha {

namespace {
// A lambda, so that checking and searching a million points inlines the comparison.
constexpr auto byX = [](const GraphPoint& a, const GraphPoint& b) { return a.x < b.x; };
} // namespace

void GraphSeries::add(GraphPoint point) {
    // Recorded readings arrive in time order, so this is nearly always an append.
    if (points_.empty() || !(point.x < points_.back().x)) {
        points_.push_back(std::move(point));
        emit inserted(count() - 1);
        return;
    }
    const auto at = std::upper_bound(points_.begin(), points_.end(), point, byX);
    const int index = int(at - points_.begin());
    points_.insert(at, std::move(point)); // moves whichever side is shorter
    emit inserted(index);
}

void GraphSeries::setPoints(Points points) {
    if (!std::is_sorted(points.begin(), points.end(), byX))
        std::stable_sort(points.begin(), points.end(), byX);
    points_ = std::move(points);
    emit reset();
}

void GraphSeries::setPoints(std::vector<GraphPoint> points) {
    setPoints(
        Points(std::make_move_iterator(points.begin()), std::make_move_iterator(points.end())));
}

GraphSeries::IndexRange GraphSeries::indexRange(const Points& points, double low, double high) {
    if (!(low <= high)) // also for NaN
        return {};
    const auto first = std::lower_bound(points.begin(), points.end(), low,
                                        [](const GraphPoint& p, double x) { return p.x < x; });
    const auto last = std::upper_bound(first, points.end(), high,
                                       [](double x, const GraphPoint& p) { return x < p.x; });
    return {std::size_t(first - points.begin()), std::size_t(last - points.begin())};
}

void GraphSeries::clear() {
    points_.clear();
    emit reset();
}

void GraphSeries::setPoints(std::initializer_list<GraphPoint> points) {
    setPoints(Points(points));
}

} // namespace vezha
