#pragma once

class QDate;
class QTime;
class QDateTime;

namespace vezha {

// Days since 30 December 1899 as a double, the fraction being the time of day: the x values of
// the graph.
namespace DateTimeNumber {
double fromDate(const QDate& date);
double fromTime(const QTime& time); // 0 <= result < 1
double fromDateTime(const QDateTime& dateTime);
} // namespace DateTimeNumber

} // namespace vezha
