#include "AlarmWatch.h"

#include "Clock.h"
#include "ReadingLoop.h"
#include "Ticker.h"

namespace vezha {

AlarmWatch::AlarmWatch(const ReadingLoop& loop, const Clock& clock, QObject* parent)
    : QObject(parent), soundTimer(*clock.makeTicker(this)), monitor_(clock) {
    soundTimer.setObjectName(QStringLiteral("AlarmSoundTimer"));
    soundTimer.setInterval(soundInterval);
    connect(&soundTimer, &Ticker::timeout, this, &AlarmWatch::soundDue);
    connect(&loop, &ReadingLoop::valueRead, this, [this](const ReadingSample& sample) {
        valueRead(sample.value, sample.fresh, sample.wall);
    });
}

void AlarmWatch::setLimits(const AlarmLimits& limits) {
    report(monitor_.setLimits(limits));
    updateSound();
    emit limitsChanged(limits);
}

void AlarmWatch::valueRead(int value, bool fresh, const QDateTime& time) {
    report(monitor_.reading(value, fresh, time));
}

void AlarmWatch::reset() {
    report(monitor_.reset());
}

void AlarmWatch::report(const std::optional<AlarmChange>& change) {
    if (!change)
        return;
    if (change->state == AlarmState::Normal)
        alarm_.reset();
    else
        alarm_ = change;
    // The state first, so that whoever hears the change sees the sound already in step with it.
    const bool sounding = soundTimer.isActive();
    updateSound();
    emit changed(*change);
    if (alarm_ && limits().sound && !sounding)
        emit soundDue(); // at once, not a few seconds late
}

void AlarmWatch::updateSound() {
    if (alarm_ && limits().sound)
        soundTimer.start();
    else
        soundTimer.stop();
}

} // namespace vezha
