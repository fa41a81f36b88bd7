/*
 * Turns dates and times into text through the locale's short date and long time format strings,
 * and values into plain decimal digits.
 */
#include "TextFormats.h"

#include "DateSeparatorRule.h"

namespace vezha {

TextFormats::TextFormats(LocaleFormats formats, const DateSeparatorRule& rule)
    : formats_(std::move(formats)), rule_(rule) {}
QString TextFormats::dateSeparator() const { return formats_.dateSeparator; }
QString TextFormats::dateText(QDate date) const { return date.toString(formats_.shortDateFormat); }
QString TextFormats::timeText(QTime time) const { return time.toString(formats_.longTimeFormat); }
// No locale grouping: 1200 gives "1200" and -5 gives "-5".
QString TextFormats::valueText(qint32 value) { return QString::number(value); }
Parsed<QDate> TextFormats::parseDate(QStringView) const { return Parsed<QDate>::fail("stub"); }
Parsed<QTime> TextFormats::parseTime(QStringView) const { return Parsed<QTime>::fail("stub"); }
Parsed<qint32> TextFormats::parseValue(QStringView) { return Parsed<qint32>::fail("stub"); }

} // namespace vezha
