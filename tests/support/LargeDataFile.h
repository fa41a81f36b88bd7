#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdio>

// A data file of four months at one reading a second, made once per test run (the fixture tool
// tests/tools/make_large_datafile) and shared by the tests that open something large. Record i
// is taken at 00:00:00 of the first day plus i seconds; its value swings 500..1999.
namespace LargeDataFile {

constexpr qsizetype kRecords = 10'000'000;
inline const QDate kFirstDay(2026, 8, 1);

// Where the fixture put it, told by the test's environment.
inline QString path() {
    return qEnvironmentVariable("VEZHA_LARGE_DATAFILE");
}

inline QByteArray record(qsizetype i) {
    const QDate date = kFirstDay.addDays(i / 86400);
    const int second = int(i % 86400);
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%02d.%02d.%04d\r\n%02d:%02d:%02d\r\n%d\r\n",
                                date.day(), date.month(), date.year(), second / 3600,
                                second / 60 % 60, second % 60, int(500 + i % 1500));
    return QByteArray(text, n);
}

inline QString sampleLine(qsizetype i) {
    const int second = int(i % 86400);
    return QStringLiteral("%1:%2:%3   -   %4")
        .arg(second / 3600, 2, 10, QLatin1Char('0'))
        .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(second % 60, 2, 10, QLatin1Char('0'))
        .arg(500 + i % 1500);
}

} // namespace LargeDataFile
