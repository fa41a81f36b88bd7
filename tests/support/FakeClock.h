#pragma once

#include "Clock.h"

#include <QDateTime>
#include <chrono>

// A clock the test sets by hand. Its monotonic time moves on with every advance of the time of
// day, and never goes back when the time of day is set to an earlier moment.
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
    // Each reading of the clock moves it on by `step`: shows code that reads it twice.
    void setStepPerRead(std::chrono::milliseconds step) { stepPerRead_ = step; }
    void set(const QDateTime& now) {
        const qint64 by = now_.msecsTo(now);
        now_ = now;
        if (by > 0)
            steady_ += std::chrono::milliseconds(by);
    }
    void advance(std::chrono::milliseconds by) { move(by); }

private:
    void move(std::chrono::milliseconds by) const {
        now_ = now_.addMSecs(by.count());
        steady_ += by;
    }

    mutable QDateTime now_;
    mutable std::chrono::steady_clock::time_point steady_{std::chrono::hours(1)};
    std::chrono::milliseconds stepPerRead_{0};
};
