/*
 * Builds CSV text in one growing buffer: a reading becomes a date prefix, which is rebuilt only
 * when the day changes, and a row with the time and temperature. Both public adders convert their
 * input to a Julian day plus milliseconds since midnight and share addDay and addRow.
 */
#include "CsvWriter.h"

#include "DateTimeNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vezha {

namespace {

char* twoDigits(char* out, int value) {
    *out++ = char('0' + value / 10);
    *out++ = char('0' + value % 10);
    return out;
}

} // namespace

CsvWriter::CsvWriter(qsizetype expectedRows) {
    // A row is at most about 32 bytes: "2026-12-14T09:00:00,1000\r\n" is 26.
    out_.reserve(qsizetype(std::strlen(header)) + expectedRows * 28);
    out_.append(header);
}

void CsvWriter::addDay(qint64 julianDay) {
    // day_ starts at the lowest qint64, so the first add always builds a prefix and later rows of
    // the same day reuse it.
    day_ = julianDay;
    const QDate date = QDate::fromJulianDay(julianDay);
    const int year = date.year();
    if (year >= 0 && year <= 9999) {
        char* out = datePrefix_;
        // Four-digit years are written as two pairs, for example 2026 becomes "20" and "26".
        out = twoDigits(out, year / 100);
        out = twoDigits(out, year % 100);
        *out++ = '-';
        out = twoDigits(out, date.month());
        *out++ = '-';
        out = twoDigits(out, date.day());
        *out++ = 'T';
        datePrefixSize_ = int(out - datePrefix_);
    } else { // outside the four-digit years ISO 8601 spells plainly: Qt's own spelling
        const QByteArray text = date.toString(Qt::ISODate).toLatin1().left(14) + 'T';
        std::memcpy(datePrefix_, text.constData(), size_t(text.size()));
        datePrefixSize_ = int(text.size());
    }
}

void CsvWriter::addRow(int msecsSinceMidnight, double temperature) {
    char row[64];
    char* out = std::copy(datePrefix_, datePrefix_ + datePrefixSize_, row);
    // Milliseconds are truncated, not rounded: 45296789 ms gives 45296 s, which is 12:34:56.
    const int seconds = msecsSinceMidnight / 1000; // the time text's whole seconds
    out = twoDigits(out, seconds / 3600);
    *out++ = ':';
    out = twoDigits(out, seconds / 60 % 60);
    *out++ = ':';
    out = twoDigits(out, seconds % 60);
    *out++ = ',';
    // Two bytes are kept free so CR LF always fits after the number.
    char* const end = row + sizeof(row) - 2;
    // An integral value under 1e15 in magnitude goes out as an integer, so 21.0 is written as
    // "21".
    if (temperature == std::trunc(temperature) && std::abs(temperature) < 1e15)
        out = std::to_chars(out, end, qint64(temperature)).ptr;
    else
        out = std::to_chars(out, end, temperature).ptr; // shortest text that reads back exactly
    *out++ = '\r';
    *out++ = '\n';
    out_.append(row, out - row);
    ++rows_;
}

void CsvWriter::add(QDate date, QTime time, double temperature) {
    if (date.toJulianDay() != day_)
        addDay(date.toJulianDay());
    // A missing or invalid time is written as midnight, 00:00:00.
    addRow(time.isValid() ? time.msecsSinceStartOfDay() : 0, temperature);
}

void CsvWriter::add(double dateTimeNumber, double temperature) {
    constexpr qint64 zero = DateTimeNumber::julianDayOfZero;
    // The split gives whole days counted from DateTimeNumber's zero day, which are then offset by
    // that zero's Julian day, plus the milliseconds into the day.
    const DateTimeNumber::Split s = DateTimeNumber::split(dateTimeNumber);
    if (zero + s.days != day_)
        addDay(zero + s.days);
    addRow(s.msecsSinceMidnight, temperature);
}

} // namespace vezha
