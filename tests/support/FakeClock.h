#pragma once

#include "recording/Clock.h"

#include <QDateTime>

// A clock the test sets by hand.
class FakeClock final : public vezha::Clock {
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)))
        : now_(std::move(now)) {}
    QDateTime now() const override { return now_; }
    void set(const QDateTime& now) { now_ = now; }
    void advance(std::chrono::milliseconds by) { now_ = now_.addMSecs(by.count()); }

private:
    QDateTime now_;
};
