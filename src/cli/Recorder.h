#pragma once

#include "RecorderStatus.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vezha {

class AlarmProgram;
class AlarmWatch;
class Clock;
struct AlarmChange;
class ReadingPublisher;
class ReadingLoop;
class SerialDevice;
class SessionFiles;
class StatusOutput;
class TextFormats;
class Ticker;
struct RecordOptions;

// Records the pyrometer into a session's two files without a window, on the program's own
// reading loop: the port reopened every 100 ms and polled every 15 ms, a reading recorded every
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
        // Readings sent on besides the files (--mqtt); none without it.
        ReadingPublisher* publisher = nullptr;
        // Where failures of the alarm program are told (standard error); dropped when empty.
        std::function<void(const QString&)> errors = {};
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
    void polled(bool newFrame);
    void connectionChanged(bool lost);
    void recordTick();
    void recordReading();
    void spanEnded();
    static QString spanText();
    void updateState();
    void publishState();
    void refreshStatus();
    void message(const QString& text);
    void alarmChanged(const AlarmChange& change);
    QString timeStamp() const;

    Parts p_;
    // The span of --for, on the clock as the loop's timers are; made before them, so that when
    // both are due at once a scripted clock ticks it first, as the system's may.
    Ticker& spanTimer_;
    std::unique_ptr<ReadingLoop> loop_;
    std::unique_ptr<SessionFiles> files_;
    std::unique_ptr<AlarmWatch> alarms_;
    std::unique_ptr<AlarmProgram> alarmProgram_; // with --on-alarm
    QTimer statusTimer_;
    std::chrono::steady_clock::time_point started_;
    RecorderStatus::State state_ = RecorderStatus::State::Reading;
    QString lastValue_;
    int written_ = 0;
    int ticks_ = 0;               // of the record timer since the start
    std::optional<int> ticksDue_; // within the span of --for
    bool spanOver_ = false;       // and the tick due at its end is awaited
    bool fileErrorShown_ = false;
    bool running_ = false;
};

} // namespace vezha
