#include "ReferenceRun.h"

#include "RangeStatistics.h"

#include <algorithm>
#include <cmath>

namespace vezha {

namespace {

// Times are whole milliseconds; a day's fraction in a double near 46000 days is exact to about a
// microsecond, so a time within half a millisecond of a reading is that reading's time.
constexpr double kHalfMillisecond = 0.5 / 86'400'000;

} // namespace

ReferenceRun::ReferenceRun(const TextFormats& formats, std::vector<Reading> readings)
    : readings_(formats) {
    Readings::Set set;
    set.readings = std::move(readings);
    readings_.replace(std::move(set));
}

double ReferenceRun::clamped(double elapsed) const {
    // The ends answer for the times a rounding away from them.
    const double x = firstX() + elapsed;
    if (x < firstX() && x > firstX() - kHalfMillisecond)
        return firstX();
    if (x > lastX() && x < lastX() + kHalfMillisecond)
        return lastX();
    return x;
}

bool ReferenceRun::endedBefore(double elapsed) const {
    return firstX() + elapsed >= lastX() + kHalfMillisecond;
}

std::optional<double> ReferenceRun::valueAfter(double elapsed) const {
    if (isEmpty())
        return std::nullopt;
    const double x = clamped(elapsed);
    return valueAt(x, series_.firstAtOrAfter(x));
}

std::optional<double> ReferenceRun::Cursor::valueAfter(double elapsed) {
    if (run_.isEmpty())
        return std::nullopt;
    const double x = run_.clamped(elapsed);
    const qsizetype count = run_.count();
    while (next_ < count && run_.series_.x(next_) < x)
        ++next_;
    return run_.valueAt(x, next_);
}

std::optional<double> ReferenceRun::valueAt(double x, qsizetype right) const {
    if (right >= count() || x < firstX())
        return std::nullopt;
    const auto temperature = [](double value) {
        return value == RangeStatistics::nothingInSight ? std::nullopt : std::optional(value);
    };
    const double rightY = series_.y(right);
    const double rightX = series_.x(right);
    if (rightX == x)
        return temperature(rightY);
    const qsizetype left = right - 1; // right > 0: x lies after the first reading
    const double leftY = series_.y(left);
    if (leftY == RangeStatistics::nothingInSight || rightY == RangeStatistics::nothingInSight)
        return std::nullopt;
    const std::vector<quint32>& gaps = series_.gaps().after();
    if (std::binary_search(gaps.begin(), gaps.end(), quint32(right)))
        return std::nullopt; // no straight line across an outage: it may have been anything
    const double leftX = series_.x(left);
    // Days near 46000 carry about a microsecond's rounding into the fraction: kept to a
    // thousandth of a degree, a reading exactly 20 °C off the line is 20 °C off, not a hair more.
    const double value = leftY + (rightY - leftY) * (x - leftX) / (rightX - leftX);
    return std::round(value * 1000) / 1000;
}

} // namespace vezha
