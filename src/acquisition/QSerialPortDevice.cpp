/*
 * Every call leaves the device closed: open reports an OpenFailure naming the given path, isOpen
 * is false, and readByte returns nothing.
 */
#include "QSerialPortDevice.h"

#include <QSerialPort>

namespace vezha {

QSerialPortDevice::QSerialPortDevice() = default;
QSerialPortDevice::~QSerialPortDevice() = default;
std::optional<OpenFailure> QSerialPortDevice::open(const QString& p) { return OpenFailure{p}; }
void QSerialPortDevice::close() {}
bool QSerialPortDevice::isOpen() const { return false; }
std::optional<quint8> QSerialPortDevice::readByte() { return std::nullopt; }

} // namespace vezha
