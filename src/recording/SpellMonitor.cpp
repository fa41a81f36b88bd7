/*
 * Times one spell against a limit: since() sets the start on the steady clock and starts the
 * ticker only for a new spell, due() waits out any remainder or raises, and end() or reset() stop
 * it, returning an alarm's end only when one was raised.
 */
#include "SpellMonitor.h"

#include "Clock.h"
#include "Ticker.h"

namespace vezha {

SpellMonitor::SpellMonitor(const Clock& clock, AlarmKind kind, AlarmState state, QObject* parent)
    : QObject(parent), clock_(clock), timer_(*clock.makeTicker(this)), kind_(kind), state_(state) {
    // Told to the second: a coarse timer may come a twentieth of its interval late.
    timer_.setPrecise(true);
    connect(&timer_, &Ticker::timeout, this, &SpellMonitor::due);
}

std::optional<AlarmChange> SpellMonitor::setLimit(std::optional<std::chrono::seconds> limit) {
    if (limit == limit_)
        return std::nullopt;
    limit_ = limit;
    return reset();
}

void SpellMonitor::since(std::chrono::steady_clock::time_point steady, const QDateTime& wall,
                         int value, bool keepStart) {
    value_ = value;
    // The value is kept even on an early return: with no limit nothing is timed, a raised alarm
    // keeps its start until end(), and keepStart leaves a running spell's start alone.
    if (!limit_ || active_ || (start_ && keepStart))
        return;
    const bool wasGoing = start_.has_value();
    start_ = steady;
    startWall_ = wall;
    if (!wasGoing) {
        timer_.setInterval(*limit_);
        timer_.start();
    }
}

std::optional<AlarmChange> SpellMonitor::end(int value, const QDateTime& time) {
    start_.reset();
    timer_.stop();
    // Only a raised alarm is ended; a quiet monitor returns nothing.
    if (!std::exchange(active_, false))
        return std::nullopt;
    return change(AlarmState::Normal, value, time.isValid() ? time : clock_.now());
}

std::optional<AlarmChange> SpellMonitor::reset() {
    return end(value_, {}); // the clock's now, read only when there was an alarm
}

void SpellMonitor::due() {
    if (!start_ || !limit_) {
        timer_.stop();
        return;
    }
    // Rounded up so the timer never fires short: with a limit of 10 s and a start moved on by 3 s,
    // the rest at the first timeout is 3000 ms.
    const auto rest =
        std::chrono::ceil<std::chrono::milliseconds>(*start_ + *limit_ - clock_.steadyNow());
    if (rest.count() > 0) {
        timer_.setInterval(rest); // the spell began again since: wait for the rest of it
        return;
    }
    timer_.stop();
    active_ = true;
    // The alarm's time is when the limit was reached, not now: a start of 12:00:00 with a 30 s
    // limit gives 12:00:30.
    emit raised(change(state_, value_, startWall_.addSecs(limit_->count())));
}

AlarmChange SpellMonitor::change(AlarmState state, int value, const QDateTime& time) const {
    AlarmChange c;
    c.state = state;
    c.value = value;
    c.limit = int(limit_.value_or(std::chrono::seconds(0)).count());
    c.time = time;
    c.kind = kind_;
    return c;
}

} // namespace vezha
