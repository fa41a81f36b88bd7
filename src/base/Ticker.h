#pragma once

#include <QObject>
#include <chrono>
#include <limits>

namespace vezha {

// A repeating timer of a clock. The system clock's tick from the event loop; a test's tick when
// the test moves its clock on, so that what depends on time runs without waiting for it.
// Starting a running ticker leaves its count alone; a new interval restarts a running one.
class Ticker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The longest interval any ticker holds: Qt's timers keep milliseconds in an int, and one
    // given more would never fire or would fire far too soon.
    static constexpr std::chrono::milliseconds longest{std::numeric_limits<int>::max()};

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Refuses (false, the interval unchanged) one that is negative or longer than `longest`.
    bool setInterval(std::chrono::milliseconds interval) {
        if (interval.count() < 0 || interval > longest)
            return false;
        applyInterval(interval);
        return true;
    }
    virtual std::chrono::milliseconds intervalAsDuration() const = 0;
    int interval() const { return int(intervalAsDuration().count()); }
    // Ticks that must come close to their interval (the poll of the port).
    virtual void setPrecise(bool precise) = 0;

signals:
    void timeout();

protected:
    virtual void applyInterval(std::chrono::milliseconds interval) = 0;
};

} // namespace vezha
