/*
 * Owns the three reading timers and starts, stops and re-times them together; start() starts only
 * the timers not yet running.
 */
#include "ReadingTimers.h"

namespace vezha {

namespace {
// A running timer is left alone, so its next timeout keeps its place.
void enable(QTimer& timer) {
    if (!timer.isActive())
        timer.start();
}
} // namespace

ReadingTimers::ReadingTimers(QObject* parent) : QObject(parent) {
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer3.setObjectName(QStringLiteral("Timer3"));
    Timer1.setInterval(std::chrono::milliseconds(15));
    Timer2.setInterval(std::chrono::milliseconds(100));
    // Timer3 records once a second until setRecordInterval() sets the chosen interval.
    Timer3.setInterval(std::chrono::seconds(1));
    // The poll tick must come close to every 15 ms; coarse timers may be 5 % late.
    Timer1.setTimerType(Qt::PreciseTimer);
}

void ReadingTimers::start() {
    enable(Timer1);
    enable(Timer2);
    enable(Timer3);
}

void ReadingTimers::stop() {
    Timer1.stop();
    Timer2.stop();
    Timer3.stop();
}

void ReadingTimers::stopAfterPortFailure() {
    Timer2.stop();
    Timer1.stop();
    Timer3.stop();
}

void ReadingTimers::setRecordInterval(std::chrono::milliseconds interval) {
    Timer3.setInterval(interval);
}

} // namespace vezha
