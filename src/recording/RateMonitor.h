#pragma once

#include "AlarmMonitor.h"

#include <deque>
#include <optional>

namespace vezha {

// Whether the temperature moves faster than the greatest rate allowed, up or down, from the
// readings recorded: the rate is the slope of the least-squares line through those of the last
// window of time (a minute unless set), the figure the graph window shows. It is judged only
// once readings have come for a whole window, so that the first two readings, a second apart,
// cannot make a rate of a flicker; and 65535, nothing in sight, is no temperature and is left
// out. The alarm ends when the rate is back to nine tenths of the limit, so that a rate
// hovering at it does not raise and clear the alarm with every reading.
class RateMonitor {
public:
    explicit RateMonitor(const Clock& clock) : clock_(clock) {}

    // New limits are a new start: the readings so far are forgotten and an alarm under the old
    // ones ends (reported). The same limits again change nothing.
    std::optional<AlarmChange> setLimits(const AlarmLimits& limits);
    std::optional<AlarmChange> reading(int value, bool fresh, const QDateTime& time);
    std::optional<AlarmChange> reset();

    bool active() const { return active_; }
    // The rate over the window as last worked out; none before a whole window of readings.
    std::optional<double> rate() const { return rate_; }

private:
    struct Point {
        double x = 0; // days, as the graph's
        double y = 0;
    };
    std::optional<AlarmChange> changeTo(bool active, int value, const QDateTime& time = {});

    const Clock& clock_;
    std::optional<int> maxRate_;
    double windowDays_ = 60.0 / 86400;
    std::deque<Point> points_;
    std::optional<double> firstX_; // of the first reading since the start
    std::optional<double> rate_;
    bool active_ = false;
    int lastValue_ = 0;
};

} // namespace vezha
