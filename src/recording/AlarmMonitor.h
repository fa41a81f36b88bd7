#pragma once

#include "AlarmLimits.h"

#include <QDateTime>
#include <optional>

namespace vezha {

class Clock;

enum class AlarmState { Normal, High, Low, Rate, Silent, NoTarget, Deviation };

// The alarms that go on side by side, each raised and cleared on its own: the temperature beyond
// a limit (High or Low), the rate of change (Rate), the pyrometer silent or its port lost
// (Silent), nothing in the pyrometer's sight (NoTarget), the reading too far off a reference run
// (Deviation, judged by the recorder alone). `count` is how many there are.
enum class AlarmKind { Temperature, Rate, Silent, NoTarget, Deviation, count };

// A change of one alarm's state: what it is now, the value that brought it (for Silent, the last
// value read), the limit crossed (for High and Low; the greatest rate for Rate; the seconds
// allowed for Silent and NoTarget) and when, by the clock; a change of the rate's alarm carries
// the rate that brought it.
struct AlarmChange {
    AlarmState state = AlarmState::Normal;
    int value = 0;
    int limit = 0;
    QDateTime time;
    AlarmKind kind = AlarmKind::Temperature;
    double rate = 0; // °C a minute
    // For the deviation's alarm (DeviationMonitor), the reference's temperature then; none on a
    // change back to normal because the reference has ended.
    std::optional<double> reference;
    // What a program told of changes hears: the alarm still in force once this one ended (the
    // temperature's beyond its limit while the rate's ends, say); `state` when unset.
    std::optional<AlarmState> heard;
};

// Whether the temperature is beyond the user's limits, from the values read. The rule:
//   Normal -> High when value > high;           High -> Normal when value <= high - hysteresis;
//   Normal -> Low  when value < low;            Low  -> Normal when value >= low + hysteresis.
// A value that clears one alarm is judged again at once, so a jump from above the upper limit to
// below the lower one is a single change, High -> Low. Only fresh values count: a value that is
// no longer being measured neither raises an alarm nor clears one, so an alarm lasts through a
// silent spell of the pyrometer until a value says otherwise. Nor does 65535, what the
// pyrometer sends with nothing in its sight: it is no temperature.
class AlarmMonitor {
public:
    explicit AlarmMonitor(const Clock& clock) : clock_(clock) {}

    // New bounds are a new start: an alarm under the old ones ends (reported), and the next value
    // is judged from Normal. The same bounds again change nothing.
    std::optional<AlarmChange> setLimits(const AlarmLimits& limits);
    const AlarmLimits& limits() const { return limits_; }

    // `time` is when the value was read; without it, the clock's now.
    std::optional<AlarmChange> reading(int value, bool fresh, const QDateTime& time = {});
    // Reading has stopped: whatever the alarm was, it is over (reported when there was one).
    std::optional<AlarmChange> reset();

    AlarmState state() const { return state_; }

private:
    AlarmState judged(int value) const;
    std::optional<AlarmChange> changeTo(AlarmState state, int value, const QDateTime& time = {});

    const Clock& clock_;
    AlarmLimits limits_;
    AlarmState state_ = AlarmState::Normal;
    int lastValue_ = 0;
};

} // namespace vezha
