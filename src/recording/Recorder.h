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
class DeviationMonitor;
struct AlarmChange;
class ReadingPublisher;
class ReadingLoop;
struct ReadingSample;
class SerialDevice;
class SessionRecorder;
class StatusOutput;
class TextFormats;
class Ticker;
struct RecordOptions;

// Records the pyrometer into a session's two files without a window, on the program's own
// reading loop: the port reopened every 100 ms and polled every 15 ms, a reading recorded every
// interval through the record step the window takes too (SessionRecorder). A device that goes
// away after the first open is waited for and reading resumes by itself; a step that finds no
// fresh value records nothing. A recording "for" a span ends at a deadline on the readings'
// schedule: the reading due at its end is the last.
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
    // files exist and were not to be continued or overwritten, or the alarm program cannot be
    // run (exit code 2), or when the port does not open (1).
    std::optional<StartFailure> start();
    // Ends recording. It runs between ticks, so a reading being written is always whole.
    void stop(const QString& why);

    int written() const;
    ReadingLoop& loop() { return *loop_; }

signals:
    void finished(int exitCode);

private:
    void valueRead(const ReadingSample& sample);
    void connectionChanged(bool lost);
    void recordTick(const ReadingSample& sample);
    static QString spanText();
    void updateState();
    void publishState();
    void refreshStatus();
    void message(const QString& text);
    void alarmChanged(AlarmChange change);
    void judgeDeviation(const ReadingSample& sample);
    std::optional<StartFailure> loadReference();
    QString timeStamp() const;

    Parts p_;
    // The rest of the span of --for after the last reading due within it: never more than an
    // interval, so that any span is held, however long.
    Ticker& spanTimer_;
    std::unique_ptr<ReadingLoop> loop_;
    std::unique_ptr<SessionRecorder> step_;
    std::unique_ptr<AlarmWatch> alarms_;
    std::unique_ptr<AlarmProgram> alarmProgram_;  // with --on-alarm
    std::unique_ptr<DeviationMonitor> deviation_; // with --reference
    QTimer statusTimer_;
    std::chrono::steady_clock::time_point started_;
    RecorderStatus::State state_ = RecorderStatus::State::Reading;
    QString lastValue_;
    std::optional<std::chrono::steady_clock::time_point> deadline_; // of --for
    bool running_ = false;
};

} // namespace vezha
