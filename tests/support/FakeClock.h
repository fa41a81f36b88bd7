#pragma once

#include "recording/Clock.h"

#include <QDateTime>
#include <chrono>

// A clock the test sets by hand.
class FakeClock final : public vezha::Clock {
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)))
        : now_(std::move(now)) {}
    QDateTime now() const override {
        const QDateTime t = now_;
        now_ = now_.addMSecs(stepPerRead_.count());
        return t;
    }
    // Each reading of the clock moves it on by `step`: shows code that reads it twice.
    void setStepPerRead(std::chrono::milliseconds step) { stepPerRead_ = step; }
    void set(const QDateTime& now) { now_ = now; }
    void advance(std::chrono::milliseconds by) { now_ = now_.addMSecs(by.count()); }

private:
    mutable QDateTime now_;
    std::chrono::milliseconds stepPerRead_{0};
};
