#pragma once

class QProcess;

// What this process has used so far, as the system counts it.
namespace ProcessStats {
double peakResidentMb();            // the high-water mark of resident memory
double residentBytes();             // resident memory now
double cpuSeconds();                // user and system time of this process, not of its children
double cpuSecondsOf(long long pid); // the same of another process of ours, a child say
// The time on a processor of another process's threads now running, in nanoseconds where the
// system keeps it (schedstat), else as cpuSecondsOf: for short intervals, whose few clock ticks
// would round a share of one per cent by a tenth.
double runSecondsOf(long long pid);
// Waits for a started child to end, watching its high-water mark of resident memory; in MB.
double childPeakResidentMb(QProcess& child);
} // namespace ProcessStats
