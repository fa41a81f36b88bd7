#include "DataFiles.h"

#include "Cp1251TextFile.h"
#include "DateTimeNumber.h"
#include "TextFormats.h"

#include <QDateTime>
#include <QFile>
#include <cmath>
#include <cstdio>

namespace DataFiles {

namespace {
const QDate kStartDate(2024, 3, 1);
constexpr qint64 kStartMs = 6 * 3600 * 1000; // 06:00
constexpr double kStepSeconds = 1.04;
constexpr qint64 kMsPerDay = 86'400'000;

// The date and time of reading `index`, counted on a clock without summer time.
QPair<QDate, QTime> momentOf(qint64 index) {
    const qint64 ms = kStartMs + qint64(std::llround(index * kStepSeconds * 1000));
    return {kStartDate.addDays(ms / kMsPerDay),
            QTime::fromMSecsSinceStartOfDay(int(ms % kMsPerDay))};
}
} // namespace

Reading reading(int index) {
    const double seconds = index * kStepSeconds;
    // A four-minute heat cycle between about 450 and 1950 degrees, with a little jitter.
    const double phase = std::fmod(seconds, 240.0) / 240.0;
    const int value = int(1200 + 750 * std::sin(phase * 2 * M_PI)) + (index * 7919) % 11 - 5;
    const auto [date, time] = momentOf(index);
    return {vezha::DateTimeNumber::fromDate(date) + vezha::DateTimeNumber::fromTime(time), value};
}

bool writeDataFile(const QString& fileName, int records, const vezha::TextFormats& formats) {
    // Through the writer that saves the list: a piece of lines at a time, so that ten million
    // records are never held as text at once. A day's date text is made once.
    QDate textDate;
    QString dateText;
    const auto lineAt = [&](qsizetype line) {
        const qint64 index = line / 3;
        const auto [date, time] = momentOf(index);
        switch (line % 3) {
        case 0:
            if (date != textDate) {
                textDate = date;
                dateText = formats.dateText(date);
            }
            return dateText;
        case 1:
            return formats.timeText(time);
        default:
            return vezha::TextFormats::valueText(reading(int(index)).value);
        }
    };
    const auto failure = vezha::Cp1251TextFile::write(fileName, qsizetype(records) * 3, lineAt,
                                                      vezha::Cp1251TextFile::Mode::Truncate);
    if (failure)
        std::fprintf(stderr, "%s\n", qPrintable(failure->message()));
    return !failure;
}

bool writeXyFile(const QString& fileName, int records) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text;
    text.reserve(qsizetype(records) * 24);
    char line[64];
    for (int i = 0; i < records; ++i) {
        const Reading r = reading(i);
        const int n = std::snprintf(line, sizeof line, "%.8f %d\n", r.x, r.value);
        text.append(line, n);
    }
    return file.write(text) == text.size();
}

} // namespace DataFiles
