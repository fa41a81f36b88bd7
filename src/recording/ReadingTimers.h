#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

namespace vezha {

// The three timers of reading: Timer1 polls the port (15 ms), Timer2 reopens it (100 ms),
// Timer3 records a reading (the chosen interval). Enabling a running timer leaves its count alone.
class ReadingTimers : public QObject {
    Q_OBJECT
public:
    explicit ReadingTimers(QObject* parent = nullptr);

    QTimer Timer1;
    QTimer Timer2;
    QTimer Timer3;

    void start();                // Timer1, Timer2, Timer3
    void stop();                 // Timer1, Timer2, Timer3
    void stopAfterPortFailure(); // Timer2, Timer1, Timer3
    bool isReading() const { return Timer3.isActive(); }
    // Restarts Timer3's count when it runs; does not start it.
    void setRecordInterval(std::chrono::milliseconds interval);
};

} // namespace vezha
