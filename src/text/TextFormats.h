#pragma once

#include "DateTimePattern.h"
#include "LocaleFormats.h"
#include "Parsed.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace vezha {

class DateSeparatorRule;

// Date, time and value texts of records and the status bar, and their parsing for data files.
// The formats are read once, at construction; formatting and parsing are cheap enough for every
// line of a large data file.
class TextFormats {
public:
    TextFormats(LocaleFormats formats, const DateSeparatorRule& rule);

    // The separator in force: the locale's, or "-" for "/" once the rule is active.
    QString dateSeparator() const;

    QString dateText(QDate date) const;
    QString timeText(QTime time) const;
    // Whether `text` is exactly what timeText(time) gives: without making a string.
    bool isTimeText(QTime time, QStringView text) const;
    static QString valueText(qint32 value);
    // The same into `digits`, for a caller that makes many: a view of it, nothing allocated.
    static QStringView valueText(qint32 value, char16_t (&digits)[12]);

    // Date text in the current short date format and separator. Where the locale's separator is
    // "/", both "/" and "-" are accepted, whatever the rule says. A two-digit year is taken to lie
    // within fifty years of the current one.
    Parsed<QDate> parseDate(QStringView text) const;
    // Hours and minutes, optional seconds, the locale's time separator, optional AM/PM marker
    // (any letter case); with a marker the hours count to twelve.
    Parsed<QTime> parseTime(QStringView text) const;
    // Decimal integer within 32 bits, optional sign; "0042" is 42. No spaces.
    static Parsed<qint32> parseValue(QStringView text);

    const LocaleFormats& locale() const { return formats_; }
    const DateSeparatorRule& separatorRule() const { return rule_; }

private:
    bool slashBecomesDash() const;
    template <class Out> void writeTime(QTime time, Out& text) const;

    LocaleFormats formats_;
    const DateSeparatorRule& rule_;
    DateTimePattern date_;
    DateTimePattern time_;
    QChar localeDateSeparator_; // null where the date fields are not separated
    QChar timeSeparator_;       // the locale's; matches the separator the time format shows
    QChar formatTimeSeparator_;
    int centuryStart_ = 1950; // first year a two-digit year can stand for
};

} // namespace vezha
