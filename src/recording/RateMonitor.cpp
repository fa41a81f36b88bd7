/*
 * Watches how fast the temperature changes. reading() keeps the points of the last window, in
 * days, and judges them once a whole window has passed since the first point; changeTo() turns a
 * flip of active_ into an AlarmChange. setLimits() and reset() empty the window and end any alarm.
 */
#include "RateMonitor.h"

#include "Clock.h"
#include "DateTimeNumber.h"
#include "RangeStatistics.h"
#include "ReadingSample.h"

#include <cmath>

namespace vezha {

namespace {

// Times are kept to the millisecond: a reading due exactly a window ago still belongs to it.
constexpr double kMillisecond = 1.0 / 86'400'000;

} // namespace

std::optional<AlarmChange> RateMonitor::setLimits(const AlarmLimits& limits) {
    // Seconds to days, the unit of x: a 60 s window gives 60/86400.
    const double windowDays = double(limits.rateWindow.count()) / 86400;
    if (limits.maxRate == maxRate_ && windowDays == windowDays_)
        return std::nullopt;
    maxRate_ = limits.maxRate;
    windowDays_ = windowDays;
    return reset();
}

std::optional<AlarmChange> RateMonitor::reset() {
    points_.clear();
    firstX_.reset();
    rate_.reset();
    // With no time given, changeTo() stamps the change with the clock's now.
    return changeTo(false, lastValue_);
}

std::optional<AlarmChange> RateMonitor::reading(int value, bool fresh, const QDateTime& time) {
    // Without a limit nothing is kept, so a limit set later starts from an empty window.
    if (!maxRate_ || !fresh || value == ReadingSample::nothingInSight)
        return std::nullopt;
    lastValue_ = value;
    const QDateTime at = time.isValid() ? time : clock_.now();
    const double x = DateTimeNumber::fromDateTime(at);
    if (!points_.empty() && x < points_.back().x) {
        // The clock put back: the readings start afresh, and the alarm stays as it was until
        // a whole window of them says otherwise.
        points_.clear();
        firstX_.reset();
    }
    points_.push_back({x, double(value)});
    if (!firstX_)
        firstX_ = x;
    // Drops points older than a window and a millisecond; the new point is never dropped, so
    // front() always exists.
    while (points_.front().x < x - windowDays_ - kMillisecond)
        points_.pop_front();
    // Example: with a 60 s window and the first reading at 0 s, readings before 59.999 s are kept
    // but not judged.
    if (x - *firstX_ < windowDays_ - kMillisecond)
        return std::nullopt;
    rate_ = RangeStatistics::over(
                points_.begin(), points_.end(), [](const Point& p) { return p.x; },
                [](const Point& p) { return p.y; })
                .ratePerMinute;
    if (!rate_)
        return std::nullopt;
    const double speed = std::abs(*rate_);
    // Example: with a limit of 10, the alarm starts above 10 and ends only at 9 or below.
    const bool active = active_ ? speed > *maxRate_ * 0.9 : speed > *maxRate_;
    return changeTo(active, value, at);
}

std::optional<AlarmChange> RateMonitor::changeTo(bool active, int value, const QDateTime& time) {
    if (active == active_)
        return std::nullopt;
    active_ = active;
    AlarmChange change;
    change.state = active ? AlarmState::Rate : AlarmState::Normal;
    change.value = value;
    change.limit = maxRate_.value_or(0);
    change.time = time.isValid() ? time : clock_.now();
    change.kind = AlarmKind::Rate;
    change.rate = rate_.value_or(0);
    return change;
}

} // namespace vezha
