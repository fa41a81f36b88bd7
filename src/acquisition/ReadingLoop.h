#pragma once

#include "FrameDecoder.h"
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
// reading is due (the chosen interval). It owns the port cycle and the decoder, tells whether
// the current value is fresh, and decides what a failed reopen means. It records nothing itself:
// whoever records listens to recordDue() and asks admitReading() first.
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
    // Restarts Timer3's count when it runs; does not start it.
    void setRecordInterval(std::chrono::milliseconds interval);

    // Whether a port that worked and then fails is waited for (on by default).
    void setReconnectEnabled(bool enabled);
    bool reconnectEnabled() const;
    bool connectionLost() const;
    // The reason of the last failed open, for a journal.
    const std::optional<OpenFailure>& lastFailure() const { return lastFailure_; }
    bool valueStale() const; // no frame for two seconds (or none since the run began)
    bool lineNoisy() const { return noisy_; }

    // Whether the current value may be recorded now. Once polls are reported, only a fresh value
    // is: an old value with a new time would be a false reading. The first refusal of a run of
    // them is announced (readingSkipped).
    bool admitReading();
    int skippedInARow() const { return skippedInARow_; }

    // The ticks, and what they found; public so that a test can run them one at a time, or tell
    // the loop what a tick found without a device.
    void pollTick();
    void reopenTick();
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
    void recordDue();    // Timer3
    void readingSkipped();

private:
    void beginRun();
    void updateFreshness();
    void updateNoise(bool interference);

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
};

} // namespace vezha
