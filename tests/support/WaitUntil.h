#pragma once

#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <functional>

// Waits for a condition that another process brings about, checking it every 50 ms, with a
// deadline generous enough for a loaded machine; whether it came.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > deadline.count())
            return false;
        QThread::msleep(50);
    }
    return true;
}
