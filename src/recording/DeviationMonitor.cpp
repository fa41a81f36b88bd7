/*
 * Compares each recorded reading with the reference run at the same elapsed time, and reports only
 * changes of the alarm state. reading() fixes the start on its first call unless setStart came
 * first, turns elapsed milliseconds into days, and passes its verdict to changeTo, which returns
 * an AlarmChange only when the state flips.
 */
#include "DeviationMonitor.h"

#include "Clock.h"
#include "ReadingSample.h"
#include "ReferenceRun.h"

#include <algorithm>
#include <cmath>

namespace vezha {

DeviationMonitor::DeviationMonitor(const Clock& clock,
                                   std::shared_ptr<const ReferenceRun> reference, int maxDeviation,
                                   int hysteresis)
    : clock_(clock), reference_(std::move(reference)), maxDeviation_(maxDeviation),
      hysteresis_(hysteresis) {}

DeviationMonitor::~DeviationMonitor() = default;

std::optional<AlarmChange> DeviationMonitor::reading(int value, const QDateTime& time) {
    if (!start_)
        start_ = time;
    if (value == ReadingSample::nothingInSight || reference_->isEmpty())
        return std::nullopt;
    // In days, as the reference's own times are: whole milliseconds apart.
    const double elapsed = double(start_->msecsTo(time)) / 86'400'000;
    if (reference_->endedBefore(elapsed)) {
        pastTheEnd_ = true;
        return changeTo(false, value, time, std::nullopt);
    }
    const std::optional<double> expected = reference_->valueAfter(elapsed);
    if (!expected)
        return std::nullopt;
    const double off = std::abs(value - *expected);
    // With a limit of 5 and a hysteresis of 2, an alarm starts above 5 and ends only at 3 or less;
    // max keeps the release threshold from going below zero.
    const bool active =
        active_ ? off > std::max(0, maxDeviation_ - hysteresis_) : off > maxDeviation_;
    return changeTo(active, value, time, expected);
}

std::optional<AlarmChange> DeviationMonitor::changeTo(bool active, int value, const QDateTime& time,
                                                      std::optional<double> reference) {
    if (active == active_)
        return std::nullopt;
    active_ = active;
    AlarmChange change;
    change.state = active ? AlarmState::Deviation : AlarmState::Normal;
    change.value = value;
    change.limit = maxDeviation_;
    // An invalid time falls back to the clock's now.
    change.time = time.isValid() ? time : clock_.now();
    change.kind = AlarmKind::Deviation;
    change.reference = reference;
    return change;
}

} // namespace vezha
