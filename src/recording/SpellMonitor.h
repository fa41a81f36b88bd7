#pragma once

#include "AlarmMonitor.h"

#include <QDateTime>
#include <QObject>
#include <chrono>
#include <optional>

namespace vezha {

class Clock;
class Ticker;

// Whether a spell has lasted longer than allowed: the pyrometer silent, or nothing in its sight.
// The spell is measured on the clock's monotonic time from the moment given to `since()`, and its
// alarm is raised by a timer of the clock at the very moment the spell has lasted the time
// allowed (reported by `raised`, with that moment as its time); it ends with `end()`. Moving the
// start of a spell on (every frame moves the start of the silence) touches no timer: when the
// timer comes and the spell is younger than it was, the timer waits for the rest.
class SpellMonitor : public QObject {
    Q_OBJECT
public:
    SpellMonitor(const Clock& clock, AlarmKind kind, AlarmState state, QObject* parent = nullptr);

    // A new time allowed is a new start: the spell so far is forgotten and an alarm under the old
    // time ends (returned). The same time again changes nothing. None: never an alarm.
    std::optional<AlarmChange> setLimit(std::optional<std::chrono::seconds> limit);
    // The spell goes on from `steady` (`wall` by the time of day), which a spell already going on
    // takes as its new start unless `keepStart`. `value` is what the change will tell.
    void since(std::chrono::steady_clock::time_point steady, const QDateTime& wall, int value,
               bool keepStart = false);
    // The spell is over: its alarm ends (returned, with `value` at `time`), and the next begins
    // with the next since().
    std::optional<AlarmChange> end(int value, const QDateTime& time);
    // Reading has stopped: no spell, no alarm (returned when there was one).
    std::optional<AlarmChange> reset();

    bool going() const { return start_.has_value(); }
    bool active() const { return active_; }

signals:
    void raised(const vezha::AlarmChange& change);

private:
    void due();
    AlarmChange change(AlarmState state, int value, const QDateTime& time) const;

    const Clock& clock_;
    Ticker& timer_;
    const AlarmKind kind_;
    const AlarmState state_;
    std::optional<std::chrono::seconds> limit_;
    std::optional<std::chrono::steady_clock::time_point> start_;
    QDateTime startWall_;
    int value_ = 0;
    bool active_ = false;
};

} // namespace vezha
