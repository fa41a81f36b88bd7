#pragma once

#include "SerialDevice.h"

#include <array>

// A port that opens and sends 1000 over and over, one byte a read: for the figures of recording
// and opening, which do not depend on the line's timing, with values fresh enough to be recorded
// and no port error box to interrupt them.
class SteadyDevice final : public vezha::SerialDevice {
public:
    std::optional<vezha::OpenFailure> open(const QString&) override {
        open_ = true;
        return std::nullopt;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    std::optional<quint8> readByte() override {
        if (!open_)
            return std::nullopt;
        const quint8 byte = frame_[next_];
        next_ = (next_ + 1) % frame_.size();
        return byte;
    }

private:
    static constexpr std::array<quint8, 4> frame_{0x10, 0x23, 0x3E, 0x48}; // 1000
    std::size_t next_ = 0;
    bool open_ = false;
};
