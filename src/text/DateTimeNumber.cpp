/*
 * Converts between Qt dates and times and day-count doubles, using Julian day numbers for the
 * whole part and milliseconds of the day for the fraction.
 */
#include "DateTimeNumber.h"

#include <QDateTime>

#include <cmath>

namespace vezha::DateTimeNumber {

namespace {
constexpr qint64 kMsecsPerDay = 86'400'000;
} // namespace

double fromDate(const QDate& date) {
    return date.isValid() ? double(date.toJulianDay() - julianDayOfZero) : 0.0;
}
double fromTime(const QTime& time) {
    return time.msecsSinceStartOfDay() / 86400000.0;
}
double fromDateTime(const QDateTime& dt) {
    return fromDate(dt.date()) + fromTime(dt.time());
}

Split split(double number) {
    // NaN and infinities give day zero at midnight.
    if (!std::isfinite(number))
        return {};
    const double days = std::floor(number);
    // Flooring keeps the fraction non-negative: -0.25 gives day -1 at 64'800'000 ms, which is
    // 18:00 of the day before.
    auto msecs = qint64(std::llround((number - days) * double(kMsecsPerDay)));
    Split out{int(days), int(msecs)};
    if (msecs >= kMsecsPerDay) { // 23:59:59.9999 rounds to the next midnight
        ++out.days;
        out.msecsSinceMidnight = 0;
    }
    return out;
}

QDate toDate(double number) {
    return QDate::fromJulianDay(julianDayOfZero + split(number).days);
}

QDateTime toDateTime(double number) {
    const Split s = split(number);
    return QDateTime(QDate::fromJulianDay(julianDayOfZero + s.days),
                     QTime::fromMSecsSinceStartOfDay(s.msecsSinceMidnight));
}

} // namespace vezha::DateTimeNumber
