#pragma once

#include "Clock.h"
#include "Ticker.h"

#include <QDateTime>
#include <QPointer>
#include <chrono>
#include <vector>

// A ticker of the fake clock: it ticks only while the test runs the clock (FakeClock::runFor).
class FakeTicker final : public vezha::Ticker {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    FakeTicker(QObject* parent, const TimePoint& now) : vezha::Ticker(parent), now_(now) {}

    void start() override {
        if (active_)
            return;
        active_ = true;
        due_ = now_ + interval_;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    std::chrono::milliseconds intervalAsDuration() const override { return interval_; }
    void setPrecise(bool) override {}

    TimePoint due() const { return due_; }
    void fire() {
        due_ += std::max(interval_, std::chrono::milliseconds(1));
        emit timeout();
    }

protected:
    void applyInterval(std::chrono::milliseconds interval) override {
        interval_ = interval;
        due_ = now_ + interval_;
    }

private:
    const TimePoint& now_;
    bool active_ = false;
    std::chrono::milliseconds interval_{0};
    TimePoint due_{};
};

// A clock the test sets by hand. Its monotonic time moves on with every advance of the time of
// day, and never goes back when the time of day is set to an earlier moment. Its tickers tick
// only in runFor() (unless told to tick from the event loop); advance() and set() move the time
// without ticking.
class FakeClock final : public vezha::Clock {
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)))
        : now_(std::move(now)) {}
    QDateTime now() const override {
        const QDateTime t = now_;
        move(stepPerRead_);
        return t;
    }
    std::chrono::steady_clock::time_point steadyNow() const override { return steady_; }
    vezha::Ticker* makeTicker(QObject* parent) const override {
        if (eventLoopTickers_)
            return vezha::SystemClock().makeTicker(parent);
        auto* ticker = new FakeTicker(parent, steady_);
        tickers_.emplace_back(ticker);
        return ticker;
    }
    // Tickers made from now on tick from the event loop, in real time, as the system clock's do:
    // for a test of the whole program on a real device, whose time of day is still scripted.
    void tickFromEventLoop() { eventLoopTickers_ = true; }
    // Each reading of the clock moves it on by `step`: shows code that reads it twice.
    void setStepPerRead(std::chrono::milliseconds step) { stepPerRead_ = step; }
    void set(const QDateTime& now) {
        const qint64 by = now_.msecsTo(now);
        now_ = now;
        if (by > 0)
            steady_ += std::chrono::milliseconds(by);
    }
    void advance(std::chrono::milliseconds by) { move(by); }
    // Moves the time on by `span`, ticking every active ticker whenever it is due, in order of
    // time; `between` runs after each tick (to let a device deliver, say).
    template <typename Between = void (*)()>
    void runFor(
        std::chrono::milliseconds span, Between between = [] {}) {
        const auto end = steady_ + span;
        for (;;) {
            FakeTicker* next = nullptr;
            for (const QPointer<FakeTicker>& t : tickers_)
                if (t && t->isActive() && t->due() <= end && (!next || t->due() < next->due()))
                    next = t;
            if (!next)
                break;
            move(std::max(
                std::chrono::milliseconds(0),
                std::chrono::duration_cast<std::chrono::milliseconds>(next->due() - steady_)));
            next->fire();
            between();
        }
        move(std::chrono::duration_cast<std::chrono::milliseconds>(end - steady_));
    }

private:
    void move(std::chrono::milliseconds by) const {
        now_ = now_.addMSecs(by.count());
        steady_ += by;
    }

    mutable QDateTime now_;
    mutable std::chrono::steady_clock::time_point steady_{std::chrono::hours(1)};
    std::chrono::milliseconds stepPerRead_{0};
    bool eventLoopTickers_ = false;
    mutable std::vector<QPointer<FakeTicker>> tickers_;
};
