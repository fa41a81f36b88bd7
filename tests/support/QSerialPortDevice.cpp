#include "QSerialPortDevice.h"

#include <QFileInfo>
#include <QSerialPort>

#include <cerrno>
#include <cstring>

namespace vezha {

namespace {

// The pyrometer sends a byte about every millisecond; a poll waits at most this long for one so
// that the window's thread never stalls.
constexpr int readWaitMs = 1;

// QSerialPort reports both "no access" and "someone else has it" as PermissionError (a lock file
// held by another program, TIOCEXCL, or a Windows sharing violation). The device's own
// permissions tell the two apart.
bool lacksAccess(const QString& devicePath) {
    const QFileInfo info(devicePath);
    return info.exists() && !(info.isReadable() && info.isWritable());
}

} // namespace

QSerialPortDevice::QSerialPortDevice() = default;
QSerialPortDevice::~QSerialPortDevice() = default;

std::optional<OpenFailure> QSerialPortDevice::open(const QString& devicePath) {
    close();
#ifndef Q_OS_WIN
    // QSerialPort locks the name before it looks for the device, so a missing device that
    // another program happens to probe at the same moment would read as busy.
    if (!QFileInfo::exists(devicePath))
        return OpenFailure{devicePath, QString::fromLocal8Bit(std::strerror(ENOENT))};
#endif
    port_ = std::make_unique<QSerialPort>();
    port_->setPortName(devicePath);

    if (!port_->open(QIODevice::ReadWrite)) {
        OpenFailure failure{devicePath, port_->errorString()};
        if (port_->error() == QSerialPort::PermissionError) {
            failure.permissionDenied = lacksAccess(devicePath);
            failure.busy = !failure.permissionDenied;
        }
        port_.reset();
        return failure;
    }

    // Only the four line fields are set here. QSerialPort itself puts the line in raw mode and
    // applies its default of no flow control when it opens, which suits a receive-only device.
    port_->setBaudRate(QSerialPort::Baud9600);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    // Each open starts from bytes that arrive after it.
    port_->clear(QSerialPort::Input);
    // One byte is taken per poll, in the order received; the rest wait in the system's buffer.
    // A larger buffer here would wake the program for every byte the device sends.
    port_->setReadBufferSize(1);
    return std::nullopt;
}

void QSerialPortDevice::close() {
    if (port_ && port_->isOpen())
        port_->close();
    port_.reset();
}

bool QSerialPortDevice::isOpen() const {
    return port_ && port_->isOpen();
}

std::optional<quint8> QSerialPortDevice::readByte() {
    if (!isOpen())
        return std::nullopt;
    // Without an event loop nothing moves bytes from the device into the port's buffer, so look
    // for them here; with one, they may already be buffered.
    if (port_->bytesAvailable() == 0 && !port_->waitForReadyRead(readWaitMs))
        return std::nullopt;
    char byte = 0;
    if (port_->read(&byte, 1) != 1)
        return std::nullopt;
    return static_cast<quint8>(byte);
}

} // namespace vezha
