#pragma once

#include <QObject>
#include <chrono>

class QSocketNotifier;

namespace vezha {

// Turns SIGINT, SIGTERM and SIGHUP (on Windows: Ctrl+C, Ctrl+Break, closing the console, logging
// off and shutting down) into a Qt signal delivered through the event loop, so that the reading
// being written is finished first. One instance at a time; the program's work counts as ended
// when it is destroyed, so it is made before whatever the program must finish.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

    enum class Stop { NothingToStop, Ended, TimedOut };
    // Asks for the same stop as SIGTERM and waits, on the calling thread (never the event
    // loop's), until the program's work has ended or `limit` has passed. For a caller that must
    // not return before the end: Windows ends a process as soon as its console handler returns
    // on closing, log-off and shutdown, as the service manager may once told it has stopped.
    static Stop stopAndWait(const QString& what, std::chrono::milliseconds limit);

signals:
    void stopRequested(const QString& what);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace vezha
