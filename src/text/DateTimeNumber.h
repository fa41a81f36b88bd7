#pragma once

class QDate;
class QTime;
class QDateTime;

namespace vezha {

// Days since 30 December 1899 as a double, the fraction being the time of day: the x values of
// the graph.
namespace DateTimeNumber {
// The day they count from, 30 December 1899, as a Julian day number: days since it are the day
// numbers of the readings too.
inline constexpr long long julianDayOfZero = 2'415'019;

double fromDate(const QDate& date);
double fromTime(const QTime& time); // 0 <= result < 1
double fromDateTime(const QDateTime& dateTime);

// Back again, to the millisecond (the nearest one, so that the rounding of the sum does not cost
// a second): the date of the whole part and the time of day of the fraction.
struct Split {
    int days = 0;               // since 30 December 1899; negative before it
    int msecsSinceMidnight = 0; // 0 .. 86'399'999
};
Split split(double number);
QDate toDate(double number);
QDateTime toDateTime(double number); // local time
} // namespace DateTimeNumber

} // namespace vezha
