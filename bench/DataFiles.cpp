#include "DataFiles.h"

#include "recording/Cp1251TextFile.h"
#include "recording/DateTimeNumber.h"
#include "recording/TextFormats.h"

#include <QDateTime>
#include <QFile>
#include <cmath>
#include <cstdio>

namespace DataFiles {

namespace {
const QDateTime kStart(QDate(2024, 3, 1), QTime(6, 0, 0));
constexpr double kStepSeconds = 1.04;
} // namespace

Reading reading(int index) {
    const double seconds = index * kStepSeconds;
    // A four-minute heat cycle between about 450 and 1950 degrees, with a little jitter.
    const double phase = std::fmod(seconds, 240.0) / 240.0;
    const int value = int(1200 + 750 * std::sin(phase * 2 * M_PI)) + (index * 7919) % 11 - 5;
    const QDateTime at = kStart.addMSecs(qint64(seconds * 1000));
    return {vezha::DateTimeNumber::fromDate(at.date()) + vezha::DateTimeNumber::fromTime(at.time()),
            value};
}

bool writeDataFile(const QString& fileName, int records, const vezha::TextFormats& formats) {
    QStringList lines;
    lines.reserve(qsizetype(records) * 3);
    for (int i = 0; i < records; ++i) {
        const QDateTime at = kStart.addMSecs(qint64(i * kStepSeconds * 1000));
        lines << formats.dateText(at.date()) << formats.timeText(at.time())
              << vezha::TextFormats::valueText(reading(i).value);
    }
    const auto failure =
        vezha::Cp1251TextFile::write(fileName, lines, vezha::Cp1251TextFile::Mode::Truncate);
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
