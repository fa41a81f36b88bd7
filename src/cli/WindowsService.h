#pragma once

#include <QObject>
#include <memory>

namespace vezha {

// The recorder's link to the Windows service control manager, for `vezha-record --service NAME`.
// The manager's dispatcher takes a thread of its own; a stop or the system's shutdown it asks for
// comes out as stopRequested() through the event loop, as a console's Ctrl+C does, and the
// manager is told that the stop is under way until the recorder reports that it has ended.
// Its messages also go to the Windows event log, the service's name being their source.
class WindowsService : public QObject {
    Q_OBJECT
public:
    explicit WindowsService(const QString& name, QObject* parent = nullptr);
    ~WindowsService() override;

    // Hands the process to the service control manager: empty once it has taken it, the reason
    // otherwise (the program was started from a console, say).
    QString connectToManager();
    // Recording is under way: the manager may now ask for a stop.
    void reportRunning();
    // The last report: the service has ended with the recorder's exit code.
    void reportStopped(int exitCode);
    void logEvent(const QString& text, bool error);

signals:
    void stopRequested(const QString& what);

public:
    struct Private;

private:
    std::unique_ptr<Private> d_;
};

} // namespace vezha
