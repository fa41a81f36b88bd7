#pragma once

#include "MedianStep.h"
#include "Reading.h"

#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace vezha {

// Where a run of readings in time order has an outage: a step much longer than its usual one,
// more than three times the median step and at least five seconds. The graph breaks its line
// there instead of bridging the outage, and the statistics count them. Kept up to date as
// readings are added at the end, at the cost of the new steps alone while the median keeps its
// threshold; a changed threshold looks again only at the steps of five seconds or more.
class SeriesGaps {
public:
    static constexpr qint64 kShortestMs = 5'000;
    static constexpr qint64 kTimesMedian = 3;

    static qint64 stepMs(const Reading& from, const Reading& to) {
        return qint64(to.day - from.day) * Reading::kMsecsPerDay + qint64(to.msOfDay) -
               qint64(from.msOfDay);
    }
    // A step longer than this is a gap, in a run whose median step is `medianMs`.
    static qint64 thresholdFor(qint64 medianMs) {
        return std::max(kTimesMedian * medianMs, kShortestMs - 1);
    }

    // `at(i)` gives reading i of the run, 0 <= i < count, in time order.
    template <class At> void rebuild(qsizetype count, At at);
    // The same for a caller that goes through the readings itself: start(), takeStep(i, the
    // step from reading i - 1 to reading i) for every i from 1 in order, finish(at).
    void start() {
        steps_.clear();
        long_.clear();
    }
    void takeStep(qsizetype i, qint64 step) {
        steps_.add(step);
        if (step >= kShortestMs)
            long_.push_back(quint32(i));
    }
    template <class At> void finish(At at) {
        threshold_ = thresholdFor(steps_.median());
        select(at);
    }
    // Readings [first, count) were added at the end.
    template <class At> void appended(qsizetype first, qsizetype count, At at);

    qint64 medianStepMs() const { return steps_.median(); }
    // The readings that come after a gap, ascending: reading i is the first after an outage that
    // began after reading i - 1.
    const std::vector<quint32>& after() const { return gaps_; }
    // The gaps between two readings of [first, last).
    qsizetype within(qsizetype first, qsizetype last) const;

private:
    template <class At> void addSteps(qsizetype first, qsizetype count, At at);
    template <class At> void select(At at);

    MedianStep steps_;
    qint64 threshold_ = kShortestMs - 1;
    std::vector<quint32> long_; // the readings after a step of kShortestMs or more
    std::vector<quint32> gaps_; // those of them after a step over the threshold
};

template <class At> void SeriesGaps::rebuild(qsizetype count, At at) {
    start();
    addSteps(1, count, at);
    finish(at);
}

template <class At> void SeriesGaps::appended(qsizetype first, qsizetype count, At at) {
    addSteps(std::max<qsizetype>(first, 1), count, at);
    const qint64 threshold = thresholdFor(steps_.median());
    if (threshold != threshold_) {
        threshold_ = threshold;
        select(at);
        return;
    }
    const auto firstNew = std::lower_bound(long_.begin(), long_.end(), quint32(first));
    for (auto it = firstNew; it != long_.end(); ++it)
        if (stepMs(at(*it - 1), at(*it)) > threshold_)
            gaps_.push_back(*it);
}

template <class At> void SeriesGaps::addSteps(qsizetype first, qsizetype count, At at) {
    for (qsizetype i = first; i < count; ++i)
        takeStep(i, stepMs(at(i - 1), at(i)));
}

template <class At> void SeriesGaps::select(At at) {
    gaps_.clear();
    for (const quint32 i : long_)
        if (stepMs(at(i - 1), at(i)) > threshold_)
            gaps_.push_back(i);
}

} // namespace vezha
