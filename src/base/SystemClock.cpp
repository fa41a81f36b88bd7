/*
 * Gives the system clock its tickers: each wraps a QTimer it owns and forwards the timer's timeout
 * as the Ticker's own signal.
 */
#include "Clock.h"

#include "Ticker.h"

#include <QTimer>

namespace vezha {

namespace {

// The event loop's timer.
class EventLoopTicker final : public Ticker {
public:
    explicit EventLoopTicker(QObject* parent) : Ticker(parent) {
        connect(&timer_, &QTimer::timeout, this, &Ticker::timeout);
    }
    // The active check keeps a running timer's count, which QTimer::start would restart.
    void start() override {
        if (!timer_.isActive())
            timer_.start();
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }
    void applyInterval(std::chrono::milliseconds interval) override {
        timer_.setInterval(interval);
    }
    std::chrono::milliseconds intervalAsDuration() const override {
        return timer_.intervalAsDuration();
    }
    // Coarse timers may be 5 % late.
    void setPrecise(bool precise) override {
        timer_.setTimerType(precise ? Qt::PreciseTimer : Qt::CoarseTimer);
    }

private:
    QTimer timer_;
};

} // namespace

// The parent given takes ownership of the new ticker through QObject.
Ticker* SystemClock::makeTicker(QObject* parent) const {
    return new EventLoopTicker(parent);
}

} // namespace vezha
