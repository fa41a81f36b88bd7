#pragma once

#include "PseudoTerminal.h"
#include "PyrometerFrame.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>

// The pyrometer played on a real pseudo-terminal by a thread of the test: `value` in frames every
// 10 ms, as a pyrometer sends them, or nothing while it is `silent`.
class FrameWriter {
public:
    std::atomic<int> value = 1000;
    std::atomic<bool> silent = false;

    FrameWriter() {
        ::fcntl(pty_.masterFd(), F_SETFL, ::fcntl(pty_.masterFd(), F_GETFL) | O_NONBLOCK);
        thread_ = std::thread([this] {
            while (running_) {
                if (!silent)
                    pty_.write(pyrometerFrame(value)); // a full line drops it, as a real line would
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FrameWriter() {
        running_ = false;
        thread_.join();
    }
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;
    bool isValid() const { return pty_.isValid(); }
    QString device() const { return pty_.slavePath(); }

private:
    PseudoTerminal pty_;
    std::atomic<bool> running_ = true;
    std::thread thread_;
};
