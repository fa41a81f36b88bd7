#pragma once

#include "AlarmMonitor.h"
#include "RateMonitor.h"

#include <QObject>
#include <array>
#include <chrono>

namespace vezha {

class Clock;
class ReadingLoop;
struct ReadingSample;
class SpellMonitor;
class Ticker;

// The alarm limits applied to what the reading loop reads: every complete frame is judged as it
// comes, so an alarm is raised within a frame of the crossing, whatever the record interval.
// The alarms of each kind go on side by side: the temperature beyond a limit; the rate of change
// (AlarmLimits::maxRate), judged on the readings recorded; the pyrometer silent (no complete
// frame, the port lost too) and nothing in its sight, each for longer than allowed.
// While an alarm lasts with its sound on, soundDue() comes at once and then every few seconds,
// from a timer of the clock, until the person acknowledges it: the alarms then in force sound no
// more, while a new one (of another kind, or of the same after it ended or changed) sounds again.
class AlarmWatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds soundInterval{3};

    AlarmWatch(const ReadingLoop& loop, const Clock& clock, QObject* parent = nullptr);
    ~AlarmWatch() override;

    void setLimits(const AlarmLimits& limits);
    const AlarmLimits& limits() const { return monitor_.limits(); }
    AlarmState state() const { return monitor_.state(); }
    // The change that began the alarm of a kind in force; nullopt while there is none.
    const std::optional<AlarmChange>& alarmOf(AlarmKind kind) const {
        return alarms_[std::size_t(kind)];
    }
    // The temperature's.
    const std::optional<AlarmChange>& alarm() const { return alarmOf(AlarmKind::Temperature); }
    const std::optional<AlarmChange>& rateAlarm() const { return alarmOf(AlarmKind::Rate); }
    // The alarm in force raised last; nullopt when there is none.
    std::optional<AlarmChange> latest() const;
    // Reading has stopped: no value is being measured, so no alarm can last.
    void reset();
    // A frame brought `value`; public so that a test can say so without a device.
    void valueRead(int value, bool fresh, const QDateTime& time = {});
    // A reading was recorded (or was due and found no fresh value).
    void valueRecorded(int value, bool fresh, const QDateTime& time = {});

    // The person has heard: the alarms now in force sound no more.
    void acknowledge();
    // An alarm in force is sounding (not acknowledged, the sound on).
    bool sounding() const;

    Ticker& soundTimer;

signals:
    void changed(const vezha::AlarmChange& change);
    void limitsChanged(const vezha::AlarmLimits& limits);
    void soundDue();
    void soundingChanged(bool sounding);

private:
    void frame(const ReadingSample& sample);
    void readingOn();
    void report(std::optional<AlarmChange> change);
    void updateSound();

    const Clock& clock_;
    AlarmMonitor monitor_;
    RateMonitor rate_;
    SpellMonitor& silence_;
    SpellMonitor& noTarget_;
    std::array<std::optional<AlarmChange>, std::size_t(AlarmKind::count)> alarms_;
    std::array<bool, std::size_t(AlarmKind::count)> acknowledged_{};
    int lastValue_ = 0;
    bool sounding_ = false; // as last told
};

} // namespace vezha
