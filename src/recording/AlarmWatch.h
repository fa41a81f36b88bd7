#pragma once

#include "AlarmMonitor.h"
#include "RateMonitor.h"

#include <QObject>
#include <chrono>

namespace vezha {

class Clock;
class ReadingLoop;
class Ticker;

// The alarm limits applied to what the reading loop reads: every complete frame is judged as it
// comes, so an alarm is raised within a frame of the crossing, whatever the record interval.
// While an alarm lasts with its sound on, soundDue() comes at once and then every few seconds,
// from a timer of the clock. The rate of change (AlarmLimits::maxRate) is judged apart, on the
// readings recorded, and its alarm goes on beside the temperature's.
class AlarmWatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds soundInterval{3};

    AlarmWatch(const ReadingLoop& loop, const Clock& clock, QObject* parent = nullptr);

    void setLimits(const AlarmLimits& limits);
    const AlarmLimits& limits() const { return monitor_.limits(); }
    AlarmState state() const { return monitor_.state(); }
    // The change that began the alarm in force; nullopt while the temperature is within limits.
    const std::optional<AlarmChange>& alarm() const { return alarm_; }
    // The same of the rate's alarm.
    const std::optional<AlarmChange>& rateAlarm() const { return rateAlarm_; }
    // Reading has stopped: no value is being measured, so no alarm can last.
    void reset();
    // A frame brought `value`; public so that a test can say so without a device.
    void valueRead(int value, bool fresh, const QDateTime& time = {});
    // A reading was recorded (or was due and found no fresh value).
    void valueRecorded(int value, bool fresh, const QDateTime& time = {});

    Ticker& soundTimer;

signals:
    void changed(const vezha::AlarmChange& change);
    void limitsChanged(const vezha::AlarmLimits& limits);
    void soundDue();

private:
    void report(std::optional<AlarmChange> change);
    void updateSound();
    bool anyAlarm() const { return alarm_ || rateAlarm_; }

    AlarmMonitor monitor_;
    RateMonitor rate_;
    std::optional<AlarmChange> alarm_;
    std::optional<AlarmChange> rateAlarm_;
};

} // namespace vezha
