/*
 * Tracks only the limit alarm: Normal, High or Low. reading() drops stale and no-target values,
 * and judged() applies the hysteresis rule to the current state. changeTo() turns a state that
 * differs from the stored one into an AlarmChange, so callers hear only real transitions.
 */
#include "AlarmMonitor.h"

#include "Clock.h"
#include "ReadingSample.h"

namespace vezha {

std::optional<AlarmChange> AlarmMonitor::setLimits(const AlarmLimits& limits) {
    // Sound, rate and spell settings are left out of this comparison, so changing only them keeps
    // the current alarm.
    const bool sameBounds = limits.high == limits_.high && limits.low == limits_.low &&
                            limits.hysteresis == limits_.hysteresis;
    limits_ = limits;
    if (sameBounds) // the sound switched, say: the alarm in force goes on as it was
        return std::nullopt;
    // lastValue_ is the last fresh value, or 0 before any. No time is passed, so the change is
    // stamped with the clock's now.
    return changeTo(AlarmState::Normal, lastValue_);
}

std::optional<AlarmChange> AlarmMonitor::reading(int value, bool fresh, const QDateTime& time) {
    if (!fresh || value == ReadingSample::nothingInSight)
        return std::nullopt;
    lastValue_ = value;
    return changeTo(judged(value), value, time);
}

std::optional<AlarmChange> AlarmMonitor::reset() {
    return changeTo(AlarmState::Normal, lastValue_);
}

AlarmState AlarmMonitor::judged(int value) const {
    const std::optional<int>& high = limits_.high;
    const std::optional<int>& low = limits_.low;
    const int hysteresis = limits_.hysteresis;
    // Example with high 1000 and hysteresis 5, in state High: 996 stays High. 995 ends it, is
    // judged again from Normal and stays Normal. With low 990, a reading of 980 goes straight to
    // Low in the same call.
    AlarmState state = state_;
    // An alarm that no longer holds ends first; then the value is judged as a normal one.
    if (state == AlarmState::High && (!high || value <= *high - hysteresis))
        state = AlarmState::Normal;
    if (state == AlarmState::Low && (!low || value >= *low + hysteresis))
        state = AlarmState::Normal;
    if (state == AlarmState::Normal) {
        if (high && value > *high)
            state = AlarmState::High;
        else if (low && value < *low)
            state = AlarmState::Low;
    }
    return state;
}

std::optional<AlarmChange> AlarmMonitor::changeTo(AlarmState state, int value,
                                                  const QDateTime& time) {
    if (state == state_)
        return std::nullopt;
    state_ = state;
    // Only High and Low report a limit; Normal carries 0.
    const int limit = state == AlarmState::High  ? limits_.high.value_or(0)
                      : state == AlarmState::Low ? limits_.low.value_or(0)
                                                 : 0;
    AlarmChange change;
    change.state = state;
    change.value = value;
    change.limit = limit;
    change.time = time.isValid() ? time : clock_.now();
    return change;
}

} // namespace vezha
