/*
 * Measures how quickly the shown windows pick up records appended to a file they follow. It opens
 * a copy of the data file through the open button with a scripted name and waits until opening
 * ends. It then appends one record at a time through the program's own writer and times each until
 * the graph's count grows. The median and maximum of the 40 latencies are printed.
 */
#include "Following.h"

#include "Windows.h"

#include "Cp1251TextFile.h"
#include "DisplayList.h"
#include "GraphSeries.h"
#include "RecordingSession.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QThread>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kAppends = 40;

} // namespace

int followMode(const QString& dataFile, const QString& folder) {
    // A copy: the benchmark's other children read the original as it was made.
    const QString followed = QDir(folder).filePath(QStringLiteral("followed.grf"));
    // QFile::copy does not overwrite, so a copy left by an earlier run is removed first.
    QFile::remove(followed);
    if (!QFile::copy(dataFile, followed))
        return 1;
    Windows w;
    w.show();
    w.answerOpen(followed);
    w.form1->BitBtn5->click();
    while (w.app->session().isOpening())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();

    std::vector<double> latencies;
    for (int i = 0; i < kAppends; ++i) {
        const qsizetype before = w.app->graph().count();
        // Each record gets a later time, so i = 3 gives 12:00:03.
        const QString time = QTime(12, 0).addSecs(i).toString(QStringLiteral("HH:mm:ss"));
        QElapsedTimer timer;
        timer.start();
        if (vezha::Cp1251TextFile::write(followed, {QStringLiteral("14.03.24"), time, "1000"},
                                         vezha::Cp1251TextFile::Mode::Append))
            return 1;
        // Polls the event loop in 1 ms slices; a record that never arrives is counted at about 5 s
        // instead of hanging the run.
        while (w.app->graph().count() == before && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        latencies.push_back(timer.nsecsElapsed() / 1e6);
        QThread::msleep(50); // a recorder's pace, somewhat hastened
    }
    QFile::remove(followed);
    if (w.app->graph().count() < kAppends || w.errors() > 0)
        std::fprintf(stderr, "following went wrong\n");
    std::sort(latencies.begin(), latencies.end());
    // With 40 latencies this takes index 20, the upper of the two middle values.
    std::printf("follow_1m_median_ms: %.4g ms\n", latencies[latencies.size() / 2]);
    std::printf("follow_1m_max_ms: %.4g ms\n", latencies.back());
    std::fflush(stdout);
    return 0;
}
