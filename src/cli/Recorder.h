#pragma once

#include "RecorderStatus.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

namespace vezha {

class Clock;
class FrameDecoder;
class PortReconnect;
class ReadingFreshness;
class SerialDevice;
class SerialPortCycle;
class SessionFiles;
class StatusOutput;
class TextFormats;
struct RecordOptions;

// Records the pyrometer into a session's two files without a window, the way the program's
// session does: the port reopened every 100 ms and polled every 15 ms, a reading recorded every
// interval. A device that goes away after the first open is waited for and reading resumes by
// itself; a step that finds no fresh value records nothing.
class Recorder : public QObject {
    Q_OBJECT
public:
    struct Parts {
        const RecordOptions& options;
        const TextFormats& formats; // with the "/" rule in force, as after a press of Дані
        const Clock& clock;
        SerialDevice& device;
        StatusOutput& status;
        QProcessEnvironment environment; // maps the port names
    };
    Recorder(Parts parts, QObject* parent = nullptr);
    ~Recorder() override;

    struct StartFailure {
        int exitCode = 1;
        QString text;
    };
    // Opens the port and sets up the files, then reads until stop(). Nothing is written when the
    // files exist and were not to be continued or overwritten (exit code 2), or when the port
    // does not open (1).
    std::optional<StartFailure> start();
    // Ends recording. It runs between ticks, so a reading being written is always whole.
    void stop(const QString& why);

    int written() const { return written_; }

signals:
    void finished(int exitCode);

private:
    void pollTick();
    void reopenTick();
    void recordTick();
    void updateState();
    void refreshStatus();
    void message(const QString& text);
    QString timeStamp() const;

    Parts p_;
    std::unique_ptr<FrameDecoder> decoder_;
    std::unique_ptr<SerialPortCycle> cycle_;
    std::unique_ptr<ReadingFreshness> freshness_;
    std::unique_ptr<PortReconnect> reconnect_;
    std::unique_ptr<SessionFiles> files_;
    QTimer pollTimer_;
    QTimer reopenTimer_;
    QTimer recordTimer_;
    QTimer statusTimer_;
    QTimer runningTimer_;
    QString devicePath_;
    std::chrono::steady_clock::time_point started_;
    RecorderStatus::State state_ = RecorderStatus::State::Reading;
    QString lastValue_;
    int written_ = 0;
    int skippedInARow_ = 0;
    bool fileErrorShown_ = false;
    bool running_ = false;
};

} // namespace vezha
