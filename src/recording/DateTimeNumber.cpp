/*
 * Turns dates and times into the graph's x values: whole days plus the fraction of the day.
 */
#include "DateTimeNumber.h"

#include <QDateTime>

namespace vezha::DateTimeNumber {

double fromDate(const QDate& date) { return double(QDate(1899, 12, 30).daysTo(date)); }
// Noon gives 43200000 / 86400000 = 0.5.
double fromTime(const QTime& time) { return time.msecsSinceStartOfDay() / 86400000.0; }
double fromDateTime(const QDateTime& dt) { return fromDate(dt.date()) + fromTime(dt.time()); }

} // namespace vezha::DateTimeNumber
