#pragma once

#include "SerialDevice.h"

namespace vezha {

// The serial device on Linux and other Unix systems, straight on the terminal interface. It is
// reopened ten times a second, so it takes no lock file of its own: an advisory lock on the
// device and the terminal's exclusive mode keep a second reader out, and a lock file left by a
// program built on QSerialPort is honoured where the system keeps them (/run/lock), when its
// owner could open the device.
class PosixSerialDevice final : public SerialDevice {
public:
    PosixSerialDevice() = default;
    ~PosixSerialDevice() override;
    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

    std::optional<OpenFailure> open(const QString& devicePath) override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    std::optional<quint8> readByte() override;

private:
    int fd_ = -1;
};

} // namespace vezha
