#pragma once

#include <QObject>

class QSocketNotifier;

namespace vezha {

// Turns SIGINT, SIGTERM and SIGHUP (on Windows: Ctrl+C, Ctrl+Break and closing the console) into a
// Qt signal delivered through the event loop, so that the reading being written is finished first.
// One instance at a time.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

signals:
    void stopRequested(const QString& what);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

// Whether standard output is a terminal rather than a file, a pipe or a journal.
bool standardOutputIsTerminal();

} // namespace vezha
