#include "AlarmWatch.h"

#include "Clock.h"
#include "ReadingLoop.h"
#include "SpellMonitor.h"
#include "Ticker.h"

#include <algorithm>

namespace vezha {

AlarmWatch::AlarmWatch(const ReadingLoop& loop, const Clock& clock, QObject* parent)
    : QObject(parent), soundTimer(*clock.makeTicker(this)), clock_(clock), monitor_(clock),
      rate_(clock), silence_(*new SpellMonitor(clock, AlarmKind::Silent, AlarmState::Silent, this)),
      noTarget_(*new SpellMonitor(clock, AlarmKind::NoTarget, AlarmState::NoTarget, this)) {
    soundTimer.setObjectName(QStringLiteral("AlarmSoundTimer"));
    soundTimer.setInterval(soundInterval);
    connect(&soundTimer, &Ticker::timeout, this, &AlarmWatch::soundDue);
    connect(&loop, &ReadingLoop::valueRead, this, &AlarmWatch::frame);
    connect(&loop, &ReadingLoop::recordDue, this, [this](const ReadingSample& sample) {
        readingOn();
        valueRecorded(sample.value, sample.fresh, sample.wall);
    });
    // Polls and due readings say that reading is on: a silence is measured from the first of
    // them when no frame has come yet. A device that never answers is silent too.
    connect(&loop, &ReadingLoop::polled, this, &AlarmWatch::readingOn);
    connect(&loop, &ReadingLoop::readingEnded, this, [this] {
        report(silence_.reset());
        report(noTarget_.reset());
    });
    for (SpellMonitor* spell : {&silence_, &noTarget_})
        connect(spell, &SpellMonitor::raised, this, [this](const AlarmChange& c) { report(c); });
}

AlarmWatch::~AlarmWatch() = default;

void AlarmWatch::setLimits(const AlarmLimits& limits) {
    report(monitor_.setLimits(limits));
    report(rate_.setLimits(limits));
    report(silence_.setLimit(limits.silentAfter));
    report(noTarget_.setLimit(limits.noTargetAfter));
    updateSound();
    emit limitsChanged(limits);
}

void AlarmWatch::frame(const ReadingSample& sample) {
    lastValue_ = sample.value;
    // A frame ends a silence, whatever it says.
    if (silence_.active())
        report(silence_.end(sample.value, sample.wall));
    silence_.since(sample.steady, sample.wall, sample.value);
    if (sample.isTemperature()) {
        if (noTarget_.going() || noTarget_.active())
            report(noTarget_.end(sample.value, sample.wall));
    } else {
        noTarget_.since(sample.steady, sample.wall, sample.value, true);
    }
    valueRead(sample.value, sample.fresh, sample.wall);
}

void AlarmWatch::readingOn() {
    // The clock is read only when there is a silence to measure: a poll is no reading of it.
    if (limits().silentAfter && !silence_.going() && !silence_.active())
        silence_.since(clock_.steadyNow(), clock_.now(), lastValue_);
}

void AlarmWatch::valueRead(int value, bool fresh, const QDateTime& time) {
    report(monitor_.reading(value, fresh, time));
}

void AlarmWatch::valueRecorded(int value, bool fresh, const QDateTime& time) {
    report(rate_.reading(value, fresh, time));
}

void AlarmWatch::reset() {
    report(monitor_.reset());
    report(rate_.reset());
    report(silence_.reset());
    report(noTarget_.reset());
}

std::optional<AlarmChange> AlarmWatch::latest() const {
    std::optional<AlarmChange> last;
    for (const auto& alarm : alarms_)
        if (alarm && (!last || alarm->time >= last->time))
            last = alarm;
    return last;
}

void AlarmWatch::acknowledge() {
    for (std::size_t i = 0; i < alarms_.size(); ++i)
        acknowledged_[i] = alarms_[i].has_value();
    updateSound();
}

bool AlarmWatch::sounding() const {
    if (!limits().sound)
        return false;
    for (std::size_t i = 0; i < alarms_.size(); ++i)
        if (alarms_[i] && !acknowledged_[i])
            return true;
    return false;
}

void AlarmWatch::report(std::optional<AlarmChange> change) {
    if (!change)
        return;
    const auto kind = std::size_t(change->kind);
    std::optional<AlarmChange>& own = alarms_[kind];
    // A new alarm, or one of the same kind in another state (High to Low), is heard afresh.
    acknowledged_[kind] = false;
    if (change->state == AlarmState::Normal) {
        own.reset();
        // The end of one alarm while another lasts: a program told of changes hears the one
        // still in force, never "normal".
        if (const auto other = latest())
            change->heard = other->state;
    } else {
        own = change;
    }
    // The state first, so that whoever hears the change sees the sound already in step with it.
    const bool sounding = soundTimer.isActive();
    updateSound();
    emit changed(*change);
    if (own && limits().sound && !sounding)
        emit soundDue(); // at once, not a few seconds late
}

void AlarmWatch::updateSound() {
    const bool now = sounding();
    if (now)
        soundTimer.start();
    else
        soundTimer.stop();
    if (now != sounding_) {
        sounding_ = now;
        emit soundingChanged(now);
    }
}

} // namespace vezha
