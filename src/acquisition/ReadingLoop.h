#pragma once

#include "FrameDecoder.h"
#include "ReadingSample.h"
#include "SerialDevice.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace vezha {

class Clock;
class PortReconnect;
class ReadingFreshness;
class SerialPortCycle;
class Ticker;

// The one loop of reading, shared by the window and vezha-record: Timer1 polls the port (15 ms),
// Timer2 reopens it (100 ms, slower while a lost device is waited for), Timer3 says when a
// reading is due. It owns the port cycle and the decoder, tells whether the current value is
// fresh, and decides what a failed reopen means. It records nothing itself: it hands each
// consumer a sample (value, time, freshness) read once, and whoever records asks admit() first.
//
// Readings fall due at the start of reading plus whole intervals: Timer3 is re-armed from that
// schedule at every tick, never from the tick before, so a late tick does not push the next one
// back and an early one does not pull it forward; a timed sample carries the time it was due.
class ReadingLoop : public QObject {
    Q_OBJECT
public:
    struct Parts {
        SerialDevice& device;
        const Clock& clock;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(); // port names
    };
    explicit ReadingLoop(Parts parts, QObject* parent = nullptr);
    ~ReadingLoop() override;

    Ticker& Timer1; // poll
    Ticker& Timer2; // reopen
    Ticker& Timer3; // record

    FrameDecoder& decoder() { return decoder_; }
    const FrameDecoder& decoder() const { return decoder_; }

    // What is read: a port by its name (COM1 to COM5), or a device by its path.
    void setPortName(const QString& portName);
    void setDevicePath(const QString& devicePath);
    QString portName() const { return portName_; }
    // The port's name, or the device's path when one was given.
    QString portLabel() const;

    // Reading on: Timer1, Timer2, Timer3. A run of reading begins unless one is going on: the
    // device gets its time to answer, and the first open comes with Timer2's first tick.
    void start();
    // Opens the port at once, beginning a run, without starting the timers; a failure ends the
    // run (vezha-record's start).
    std::optional<OpenFailure> openNow();
    // Reading off, and the port let go so that other programs may open it.
    void stop();
    bool isReading() const;
    // Restarts the schedule when Timer3 runs; does not start it.
    void setRecordInterval(std::chrono::milliseconds interval);
    // When the schedule of timed readings began: they fall due whole intervals after it.
    std::chrono::steady_clock::time_point scheduleStart() const { return scheduleStart_; }

    // Whether a port that worked and then fails is waited for (on by default).
    void setReconnectEnabled(bool enabled);
    bool reconnectEnabled() const;
    bool connectionLost() const;
    // The reason of the last failed open, for a journal.
    const std::optional<OpenFailure>& lastFailure() const { return lastFailure_; }
    bool valueStale() const; // no frame for two seconds (or none since the run began)
    bool lineNoisy() const { return noisy_; }

    // The current value with one reading of the clock: for a reading taken by hand.
    ReadingSample sample() const;
    // Whether `sample` may be recorded. Once polls are reported, only a fresh value is: an old
    // value with a new time would be a false reading. The first refusal of a run of them is
    // announced (readingSkipped).
    bool admit(const ReadingSample& sample);
    int skippedInARow() const { return skippedInARow_; }

    // The ticks, and what they found; public so that a test can run them one at a time, or tell
    // the loop what a tick found without a device.
    void pollTick();
    void reopenTick();
    void recordTick();
    void pollFinished(bool newFrame);
    void reopenFinished(const std::optional<OpenFailure>& failure);

signals:
    void polled(const vezha::FrameDecoder::Effect& effect, bool newFrame);
    void freshnessChanged(bool fresh); // no frame for two seconds, or frames again
    // Bytes arrive that break frames (noise on the line), or none have for a second.
    void noiseChanged(bool noisy);
    // The port failed after working (true); it works again, or a new run of reading begins
    // (false).
    void connectionChanged(bool lost);
    // The user is to be told that the port would not open: once per outage, and at every failure
    // that ends reading.
    void portFailed(const QString& portName, const vezha::OpenFailure& failure);
    void readingEnded(); // a failed open switched reading off (Timer2, Timer1, Timer3)
    void recordDue(const vezha::ReadingSample& sample); // Timer3, on the schedule
    void valueRead(const vezha::ReadingSample& sample); // every complete frame
    void readingSkipped();

private:
    void beginRun();
    void updateFreshness();
    void updateNoise(bool interference);
    void restartSchedule();
    ReadingSample sampleAt(const QDateTime& wall,
                           std::chrono::steady_clock::time_point steady) const;

    Parts p_;
    FrameDecoder decoder_;
    std::unique_ptr<SerialPortCycle> cycle_;
    std::unique_ptr<ReadingFreshness> freshness_;
    std::unique_ptr<PortReconnect> reconnect_;
    QString portName_ = QStringLiteral("COM1"); // checked when the program starts
    QString devicePath_;
    std::optional<OpenFailure> lastFailure_;
    bool runBegun_ = false;
    bool pollsReported_ = false; // until they are, every reading is admitted, as before
    bool fresh_ = true;          // as last announced
    bool noisy_ = false;         // as last announced
    std::optional<std::chrono::steady_clock::time_point> lastInterference_;
    int skippedInARow_ = 0;
    std::chrono::milliseconds recordInterval_{1000};
    std::chrono::steady_clock::time_point scheduleStart_{};
    std::int64_t nextSlot_ = 1; // the schedule's next reading, counted from its start
};

} // namespace vezha
