/*
 * Builds a ninety-day recording session, once, in the layout that vezha-record writes, then
 * measures how much resident memory vezha-record needs to continue that session by one reading.
 * writeSession streams the log (.txt) and data (.grf) files in chunks. continueNinetyDays skips
 * writing when the data file is already large enough, starts the recorder under a Ukrainian
 * locale, and watches its peak memory until it exits. The figure is printed only when the recorder
 * ends normally with code zero.
 */
#include "ContinueSession.h"

#include "Cp1251Codec.h"
#include "ProcessStats.h"
#include "RecordLines.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 kDays = 90;
constexpr qint64 kReadings = kDays * 86'400; // 7,776,000
const QDate kFirstDay(2026, 9, 1);

// Both files as vezha-record writes them under Ukrainian settings: the log's day header and
// headings, a sample line a reading, a header at each new day; the data file's three lines.
bool writeSession(const QString& base) {
    QFile log(base + QStringLiteral(".txt"));
    QFile data(base + QStringLiteral(".grf"));
    if (!log.open(QIODevice::WriteOnly) || !data.open(QIODevice::WriteOnly))
        return false;
    QByteArray logBytes;
    QByteArray dataBytes;
    const QByteArray heading1 =
        vezha::Cp1251Codec::encode(vezha::RecordLines::logHeading1()) + "\r\n";
    const QByteArray heading2 =
        vezha::Cp1251Codec::encode(vezha::RecordLines::logHeading2()) + "\r\n";
    char line[64];
    // Reading i falls on day i / 86,400 at second i % 86,400, so i = 90,061 is the second day at
    // 01:01:01.
    for (qint64 i = 0; i < kReadings; ++i) {
        const qint64 second = i % 86'400;
        const QDate day = kFirstDay.addDays(i / 86'400);
        char date[16];
        std::snprintf(date, sizeof date, "%02d.%02d.%02d", day.day(), day.month(),
                      day.year() % 100);
        // A day header opens each day, and the two headings follow only the very first header.
        if (second == 0) {
            logBytes += QByteArray("----- ") + date + " -----\r\n";
            if (i == 0)
                logBytes += heading1 + heading2;
        }
        // Values cycle through 500..1999, so each data record takes 25 or 26 bytes: ten for the
        // date, ten for the time, and five or six for the value with its CR LF.
        const int value = int(500 + i % 1500);
        int n = std::snprintf(line, sizeof line, "%02d:%02d:%02d   -   %d\r\n", int(second / 3600),
                              int(second / 60 % 60), int(second % 60), value);
        logBytes.append(line, n);
        n = std::snprintf(line, sizeof line, "%s\r\n%02d:%02d:%02d\r\n%d\r\n", date,
                          int(second / 3600), int(second / 60 % 60), int(second % 60), value);
        dataBytes.append(line, n);
        // Both buffers are written out every 8 MiB of data text and after the last reading, which
        // keeps memory bounded while about 200 MB is produced; a short write to either file fails
        // the whole session.
        if (dataBytes.size() > (8 << 20) || i + 1 == kReadings) {
            if (log.write(logBytes) != logBytes.size() || data.write(dataBytes) != dataBytes.size())
                return false;
            logBytes.clear();
            dataBytes.clear();
        }
    }
    return true;
}

} // namespace

bool continueNinetyDays(const QString& folder, const QString& pyrometer) {
    const QString base = QDir(folder).filePath(QStringLiteral("ninety-days"));
    // A whole session is at least this large; each run only adds to it.
    const qint64 dataSize = kReadings * 25;
    // The files are written only when the data file is smaller than a whole session (7,776,000 ×
    // 25 = 194,400,000 bytes). A missing file has size 0, so the first run writes it, and later
    // runs only append, which keeps the file above the bound.
    if (QFileInfo(base + QStringLiteral(".grf")).size() < dataSize) {
        QDir().mkpath(folder);
        QElapsedTimer writing;
        writing.start();
        if (!writeSession(base)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(base));
            return false;
        }
        std::fprintf(stderr, "wrote %s.grf (%lld MB) and .txt in %.1f s\n", qPrintable(base),
                     static_cast<long long>(QFileInfo(base + QStringLiteral(".grf")).size() >> 20),
                     writing.nsecsElapsed() / 1e9);
    }

    QProcess recorder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_TIME would override LANG, so they are dropped and the recorder reads the files
    // under the settings they were written with.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_TIME"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("uk_UA.UTF-8")); // the files' own settings
    recorder.setProcessEnvironment(env);
    // The recorder's errors go straight to ours, while its standard output stays readable for the
    // failure message below.
    recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --count 1 ends it once the first reading is appended: its whole life is what is measured.
    recorder.start(QStringLiteral(VEZHA_RECORD_PATH),
                   {QStringLiteral("--device"), pyrometer, QStringLiteral("--interval"),
                    QStringLiteral("1s"), QStringLiteral("--continue"), QStringLiteral("--count"),
                    QStringLiteral("1"), base});
    if (!recorder.waitForStarted())
        return false;
    // Returns only once the recorder has ended, so its exit status and exit code are final when
    // they are checked next.
    const double peakMb = ProcessStats::childPeakResidentMb(recorder);
    if (recorder.exitStatus() != QProcess::NormalExit || recorder.exitCode() != 0) {
        std::fprintf(stderr, "vezha-record --continue failed: %s\n",
                     recorder.readAllStandardOutput().constData());
        return false;
    }
    std::printf("continue_90d_peak_mb: %.4g MB\n", peakMb);
    std::fflush(stdout);
    return true;
}
