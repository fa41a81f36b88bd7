/*
 * Reads the memory and CPU use of this process and of child processes from Linux /proc files,
 * falling back to getrusage or clock-tick counts where a preferred source cannot be read. The
 * kernel reports memory in kB, which is converted here to MB or bytes. CPU time comes from
 * timevals, clock ticks, or nanosecond schedstat counters. Most unreadable cases yield 0.
 */
#include "ProcessStats.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

namespace ProcessStats {

double peakResidentMb() {
    // VmHWM is in kB; ru_maxrss says the same where /proc is missing.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLatin1(status.readAll());
        const auto match = QRegularExpression(QStringLiteral("VmHWM:\\s*(\\d+)")).match(text);
        if (match.hasMatch())
            return match.captured(1).toDouble() / 1024.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double residentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(status.readAll());
    const auto match = QRegularExpression(QStringLiteral("VmRSS:\\s*(\\d+)")).match(text);
    return match.hasMatch() ? match.captured(1).toDouble() * 1024.0 : 0;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double cpuSecondsOf(long long pid) {
    // utime and stime are the 14th and 15th fields, counted after the command's parenthesis.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The last ')' ends the command name, which may itself contain spaces or parentheses. Skipping
    // ") " leaves the state as element 0, so utime and stime are elements 11 and 12.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    // Converts clock ticks to seconds: 250 ticks at 100 a second is 2.5 s.
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

double runSecondsOf(long long pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double seconds = 0;
    bool any = false;
    // Sums only the threads present now, so a thread that has already exited drops out of the
    // total.
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (!schedstat.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        const double ns = schedstat.readAll().split(' ').value(0).toDouble(&ok);
        if (!ok)
            continue;
        seconds += ns / 1e9;
        any = true;
    }
    return any ? seconds : cpuSecondsOf(pid);
}

double childPeakResidentMb(QProcess& child) {
    const QString status = QStringLiteral("/proc/%1/status").arg(child.processId());
    double peakKb = 0;
    // Polls every 5 ms until the child ends and keeps the largest value read; since VmHWM only
    // grows, the last successful read before exit is the final high-water mark.
    while (!child.waitForFinished(5)) {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                peakKb = std::max(peakKb, line.mid(6).trimmed().split(' ').value(0).toDouble());
    }
    return peakKb / 1024;
}

} // namespace ProcessStats
