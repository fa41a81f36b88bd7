#pragma once

#include <QObject>
#include <chrono>

namespace vezha {

// A repeating timer of a clock. The system clock's tick from the event loop; a test's tick when
// the test moves its clock on, so that what depends on time runs without waiting for it.
// Starting a running ticker leaves its count alone; a new interval restarts a running one.
class Ticker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void setInterval(std::chrono::milliseconds interval) = 0;
    virtual std::chrono::milliseconds intervalAsDuration() const = 0;
    int interval() const { return int(intervalAsDuration().count()); }
    // Ticks that must come close to their interval (the poll of the port).
    virtual void setPrecise(bool precise) = 0;

signals:
    void timeout();
};

} // namespace vezha
