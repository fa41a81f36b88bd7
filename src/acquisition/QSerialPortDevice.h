/*
 * A SerialDevice holding a QSerialPort through unique_ptr; QSerialPort is only forward-declared
 * here, so the destructor is defined in the source file that includes it.
 */
#pragma once

#include "SerialDevice.h"

#include <memory>

class QSerialPort;

namespace vezha {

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
