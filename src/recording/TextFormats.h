#pragma once

#include "LocaleFormats.h"
#include "Parsed.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace vezha {

class DateSeparatorRule;

// Date, time and value texts of records and the status bar, and their parsing for data files.
class TextFormats {
public:
    TextFormats(LocaleFormats formats, const DateSeparatorRule& rule);

    // The separator in force: the locale's, or "-" for "/" once the rule is active.
    QString dateSeparator() const;

    QString dateText(QDate date) const;
    QString timeText(QTime time) const;
    static QString valueText(qint32 value);

    // Date text in the current short date format and separator. Where the locale's separator is
    // "/", both "/" and "-" are accepted, whatever the rule says.
    Parsed<QDate> parseDate(QStringView text) const;
    // Hours and minutes, optional seconds, the locale's time separator, optional AM/PM marker.
    Parsed<QTime> parseTime(QStringView text) const;
    // Decimal integer within 32 bits, optional sign; "0042" is 42.
    static Parsed<qint32> parseValue(QStringView text);

    const LocaleFormats& locale() const { return formats_; }

private:
    LocaleFormats formats_;
    const DateSeparatorRule& rule_;
};

} // namespace vezha
