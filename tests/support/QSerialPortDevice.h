#pragma once

#include "SerialDevice.h"

#include <memory>

class QSerialPort;

namespace vezha {

// The serial device as a program built on QSerialPort opens it: in the tests, the other program
// that holds a port (its lock file and its exclusive open), and a second device to check the
// port cycle against.
class QSerialPortDevice final : public SerialDevice {
public:
    QSerialPortDevice();
    ~QSerialPortDevice() override;

    std::optional<OpenFailure> open(const QString& devicePath) override;
    void close() override;
    bool isOpen() const override;
    std::optional<quint8> readByte() override;

private:
    std::unique_ptr<QSerialPort> port_;
};

} // namespace vezha
