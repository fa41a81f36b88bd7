#pragma once

#include "SerialDevice.h"

#include <array>

namespace vezha {

// The serial device on Windows, straight on the communications API: COM1 is opened as
// \\.\COM1, for reading only in practice, and held exclusively as Windows holds every port.
class WindowsSerialDevice final : public SerialDevice {
public:
    WindowsSerialDevice() = default;
    ~WindowsSerialDevice() override;
    WindowsSerialDevice(const WindowsSerialDevice&) = delete;
    WindowsSerialDevice& operator=(const WindowsSerialDevice&) = delete;

    std::optional<OpenFailure> open(const QString& devicePath) override;
    void close() override;
    bool isOpen() const override { return handle_ != nullptr; }
    std::optional<quint8> readByte() override;

private:
    void* handle_ = nullptr; // a HANDLE, kept out of the header with <windows.h>
    // Bytes taken from the port in one call and handed out one at a time: a call into the
    // system costs far more than a byte's time at 9600 baud under some systems.
    std::array<quint8, 256> buffer_{};
    qsizetype buffered_ = 0;
    qsizetype next_ = 0;
};

} // namespace vezha
