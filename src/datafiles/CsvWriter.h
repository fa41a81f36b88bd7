#pragma once

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <limits>

namespace vezha {

// Readings as CSV (RFC 4180) in UTF-8, for spreadsheets, pandas and R: the header
// "datetime,temperature_c", then one row a reading, its local date and time in ISO 8601 to the
// second ("2026-12-14T09:00:00") and the temperature in degrees Celsius; every line ends in CR LF.
// No field ever needs quoting.
class CsvWriter {
public:
    explicit CsvWriter(qsizetype expectedRows = 0); // the header is written at once

    void add(QDate date, QTime time, double temperature);
    void add(double dateTimeNumber, double temperature); // a graph point's x and y

    qsizetype rows() const { return rows_; }
    const QByteArray& bytes() const { return out_; }
    QByteArray take() { return std::move(out_); }

    static constexpr const char* header = "datetime,temperature_c\r\n";

private:
    void addDay(qint64 julianDay);
    void addRow(int msecsSinceMidnight, double temperature);

    QByteArray out_;
    qsizetype rows_ = 0;
    qint64 day_ = std::numeric_limits<qint64>::min(); // whose "YYYY-MM-DDT" is in datePrefix_
    char datePrefix_[16] = {};
    int datePrefixSize_ = 0;
};

} // namespace vezha
