#pragma once

#include "acquisition/SerialDevice.h"

// A port that opens and stays quiet: for the figures of recording and opening, which do not
// depend on what the port delivers, so that no port error box interrupts them.
class SilentDevice final : public vezha::SerialDevice {
public:
    std::optional<vezha::OpenFailure> open(const QString&) override {
        open_ = true;
        return std::nullopt;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    std::optional<quint8> readByte() override { return std::nullopt; }

private:
    bool open_ = false;
};
