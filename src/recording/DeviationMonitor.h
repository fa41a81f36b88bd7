#pragma once

#include "AlarmMonitor.h"

#include <QDateTime>
#include <memory>
#include <optional>

namespace vezha {

class Clock;
class ReferenceRun;

// Whether the readings recorded stray further from a reference run than allowed: each reading is
// compared with the reference's temperature at the same time since the session's first reading
// (the straight line between the two readings of the reference around it). The alarm ends once
// the reading is back within the limit less the hysteresis. Where the reference has no
// temperature (65535, an outage of its own) the alarm stays as it was; once the session runs past
// the reference's end there is nothing to compare with, and an alarm in force ends then.
class DeviationMonitor {
public:
    DeviationMonitor(const Clock& clock, std::shared_ptr<const ReferenceRun> reference,
                     int maxDeviation, int hysteresis);
    ~DeviationMonitor();

    // The session's first reading, when it was recorded before (a session continued); otherwise
    // the first reading given here is.
    void setStart(const QDateTime& first) { start_ = first; }
    const std::optional<QDateTime>& start() const { return start_; }

    // A reading written to the files, with the time they hold.
    std::optional<AlarmChange> reading(int value, const QDateTime& time);

    bool active() const { return active_; }
    bool pastTheEnd() const { return pastTheEnd_; } // the session outlasted the reference
    const ReferenceRun& reference() const { return *reference_; }

private:
    std::optional<AlarmChange> changeTo(bool active, int value, const QDateTime& time,
                                        std::optional<double> reference);

    const Clock& clock_;
    std::shared_ptr<const ReferenceRun> reference_;
    int maxDeviation_ = 0;
    int hysteresis_ = 0;
    std::optional<QDateTime> start_;
    bool active_ = false;
    bool pastTheEnd_ = false;
};

} // namespace vezha
