#pragma once

#include <QDateTime>
#include <chrono>

class QObject;

namespace vezha {

class Ticker;

// Where the logic reads the time: the time of day for what it records, and a monotonic time for
// how long something has lasted, which a change of the system time or of the time zone must not
// upset; and where it gets its timers. Tests script all three.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The same moment as milliseconds since 1970 UTC: what now() would say, without the local
    // time's look at the time zone.
    virtual qint64 msecsSinceEpoch() const { return now().toMSecsSinceEpoch(); }
    virtual std::chrono::steady_clock::time_point steadyNow() const = 0;
    // A stopped timer of this clock, owned by `parent`.
    virtual Ticker* makeTicker(QObject* parent) const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 msecsSinceEpoch() const override { return QDateTime::currentMSecsSinceEpoch(); }
    std::chrono::steady_clock::time_point steadyNow() const override {
        return std::chrono::steady_clock::now();
    }
    Ticker* makeTicker(QObject* parent) const override;
};

} // namespace vezha
