#include "AlarmWatch.h"

#include "Clock.h"
#include "ReadingLoop.h"
#include "Ticker.h"

namespace vezha {

AlarmWatch::AlarmWatch(const ReadingLoop& loop, const Clock& clock, QObject* parent)
    : QObject(parent), soundTimer(*clock.makeTicker(this)), monitor_(clock), rate_(clock) {
    soundTimer.setObjectName(QStringLiteral("AlarmSoundTimer"));
    soundTimer.setInterval(soundInterval);
    connect(&soundTimer, &Ticker::timeout, this, &AlarmWatch::soundDue);
    connect(&loop, &ReadingLoop::valueRead, this, [this](const ReadingSample& sample) {
        valueRead(sample.value, sample.fresh, sample.wall);
    });
    connect(&loop, &ReadingLoop::recordDue, this, [this](const ReadingSample& sample) {
        valueRecorded(sample.value, sample.fresh, sample.wall);
    });
}

void AlarmWatch::setLimits(const AlarmLimits& limits) {
    report(monitor_.setLimits(limits));
    report(rate_.setLimits(limits));
    updateSound();
    emit limitsChanged(limits);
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
}

void AlarmWatch::report(std::optional<AlarmChange> change) {
    if (!change)
        return;
    std::optional<AlarmChange>& own = change->ofRate ? rateAlarm_ : alarm_;
    const std::optional<AlarmChange>& other = change->ofRate ? alarm_ : rateAlarm_;
    if (change->state == AlarmState::Normal) {
        own.reset();
        // The end of one alarm while the other lasts: a program told of changes hears the one
        // still in force, never "normal".
        if (other)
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
    if (anyAlarm() && limits().sound)
        soundTimer.start();
    else
        soundTimer.stop();
}

} // namespace vezha
