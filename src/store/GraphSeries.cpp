/*
 * Keeps the readings in x order for the graph without copying them. While they arrive in order,
 * order_ stays empty and point i is reading i; otherwise order_ holds the reading indices, stably
 * sorted by day and millisecond. The readings' appended and reset signals drive onAppended and
 * onReset. These bring order_, the value extents and the gaps up to date, then emit inserted for
 * one point placed in order, or reset otherwise. Searches over x are binary searches through that
 * order.
 */
#include "GraphSeries.h"

#include "Readings.h"

#include <algorithm>
#include <numeric>

namespace vezha {

namespace {
// Compares day first, then millisecond of day: the order x() gives, but in exact integers.
bool before(const Reading& a, const Reading& b) {
    return a.day < b.day || (a.day == b.day && a.msOfDay < b.msOfDay);
}
} // namespace

GraphSeries::GraphSeries(const Readings& readings, QObject* parent)
    : QObject(parent), readings_(readings) {
    connect(&readings, &Readings::appended, this, &GraphSeries::onAppended);
    connect(&readings, &Readings::reset, this, &GraphSeries::onReset);
    // Built once here so that readings already held when the series is made are indexed before any
    // signal arrives.
    rebuild();
}

QString GraphSeries::label(qsizetype i) const {
    return readings_.label(readingIndex(i));
}

// Lower bound: points before `low` have x < `x`, those from `high` on have x >= `x`; for x values
// 1, 2, 2, 3 and x = 2 it returns 1.
qsizetype GraphSeries::firstAtOrAfter(double x) const {
    qsizetype low = 0;
    qsizetype high = count_;
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        if (this->x(mid) < x)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// Upper bound, written with `<` alone: for x values 1, 2, 2, 3 and x = 2 it returns 3, past every
// equal point.
qsizetype GraphSeries::firstAfter(double x) const {
    qsizetype low = 0;
    qsizetype high = count_;
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        if (!(x < this->x(mid)))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

GraphSeries::IndexRange GraphSeries::indexRange(double low, double high) const {
    if (!(low <= high)) // also for NaN
        return {};
    // The range is [firstAtOrAfter(low), firstAfter(high)); for x values 1, 2, 2, 3 with low =
    // high = 2 it is {1, 3}, two points.
    const qsizetype first = firstAtOrAfter(low);
    return {first, std::max(first, firstAfter(high))};
}

Extent GraphSeries::extent(qsizetype first, qsizetype last) const {
    // The extents read points through at(), so in x order whether or not order_ is in use.
    return extents_.over(first, last, [this](qsizetype i) -> const Reading& { return at(i); });
}

void GraphSeries::rebuild() {
    count_ = readings_.count();
    const auto& all = readings_.all();
    order_.clear();
    // An opened file of millions is indexed here, on the window's thread: while the readings are
    // in order, as a file's nearly always are, one pass over them as they lie tells that, the
    // extents and the steps.
    const Reading* const readings = all.data();
    const auto asTheyLie = [readings](qsizetype i) -> const Reading& { return readings[i]; };
    extents_.start(count_);
    gaps_.start();
    qsizetype i = 0;
    if (count_ > 0)
        extents_.take(i++, readings[0]);
    // Walks the prefix that is in order, where equal times count as in order, feeding each
    // reading's extent and its step from the one before.
    for (; i < count_ && !before(readings[i], readings[i - 1]); ++i) {
        extents_.take(i, readings[i]);
        gaps_.takeStep(i, SeriesGaps::stepMs(readings[i - 1], readings[i]));
    }
    // Every reading was in order, so order_ stays empty and reading indices serve as point
    // indices.
    if (i == count_) {
        extents_.finish(count_);
        gaps_.finish(asTheyLie);
        return;
    }
    order_.resize(all.size());
    std::iota(order_.begin(), order_.end(), 0u);
    // Stable, so readings of the same time keep their arrival order, as firstAfter places a single
    // added one.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](quint32 a, quint32 b) { return before(all[a], all[b]); });
    const auto point = [this](qsizetype k) -> const Reading& { return at(k); };
    extents_.rebuild(count_, point);
    gaps_.rebuild(count_, point);
}

void GraphSeries::onReset() {
    rebuild();
    emit reset();
}

void GraphSeries::onAppended(qsizetype first, qsizetype added) {
    const auto& all = readings_.all();
    // Compares with at(count_ - 1) before count_ is raised: the last point already held, in x
    // order.
    const bool inOrder = std::is_sorted(all.begin() + first, all.end(), before) &&
                         (count_ == 0 || !before(all[std::size_t(first)], at(count_ - 1)));
    if (added != 1 || !inOrder) {
        // Many at once, or out of order (a file opened whose readings are later than the clock):
        // rare enough to sort again.
        if (added == 1) {
            const Reading& r = all.back();
            // Searched before count_ grows, so over the old points only; firstAfter puts the new
            // one after any of equal x.
            const qsizetype index = firstAfter(r.x());
            if (order_.empty()) {
                // An empty order_ meant identity; it is filled with the old indices so the insert
                // has an order to go into.
                order_.resize(std::size_t(count_));
                std::iota(order_.begin(), order_.end(), 0u);
            }
            order_.insert(order_.begin() + index, quint32(first));
            count_ = readings_.count();
            const auto point = [this](qsizetype i) -> const Reading& { return at(i); };
            extents_.rebuild(count_, point);
            gaps_.rebuild(count_, point); // two steps changed in the middle
            emit inserted(int(index));
            return;
        }
        rebuild();
        emit reset();
        return;
    }
    // With order_ empty, readings appended in order already stand where identity puts them.
    if (!order_.empty())
        for (qsizetype i = first; i < readings_.count(); ++i)
            order_.push_back(quint32(i));
    count_ = readings_.count();
    const auto point = [this](qsizetype i) -> const Reading& { return at(i); };
    extents_.appended(first, count_, point);
    gaps_.appended(first, count_, point);
    if (added == 1)
        emit inserted(int(count_ - 1));
    else
        emit reset();
}

} // namespace vezha
