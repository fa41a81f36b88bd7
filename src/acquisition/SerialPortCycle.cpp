/*
 * Drives one serial device for the reading loop: reopen turns a port name into a device path
 * through ComPortNames and the stored environment, then closes the device, tells the decoder, and
 * opens afresh; poll feeds the decoder one byte per call.
 */
#include "SerialPortCycle.h"

#include "ComPortNames.h"

namespace vezha {

SerialPortCycle::SerialPortCycle(SerialDevice& device, FrameDecoder& decoder,
                                 QProcessEnvironment env)
    : device_(device), decoder_(decoder), env_(std::move(env)) {}

std::optional<OpenFailure> SerialPortCycle::reopen(const QString& comName) {
    if (comName != lastComName_) {
        lastPath_ = ComPortNames::devicePath(comName, env_);
        lastComName_ = comName;
    }
    const QString& path = lastPath_;
    // An unknown name still closes the device, so no earlier port stays held, and the failure
    // carries an empty path.
    if (path.isEmpty()) {
        device_.close();
        return OpenFailure{path, QStringLiteral("невідома назва порту «%1»").arg(comName)};
    }
    return reopenDevice(path);
}

void SerialPortCycle::close() {
    device_.close();
}

std::optional<OpenFailure> SerialPortCycle::reopenDevice(const QString& devicePath) {
    device_.close();
    decoder_.lineReopened();
    return device_.open(devicePath);
}

SerialPortCycle::PollEffect SerialPortCycle::poll() {
    // A read that delivers nothing leaves the buffer as it was, so the last byte is decoded again.
    const auto byte = device_.readByte();
    if (byte)
        ReadBuf = *byte;
    PollEffect effect{decoder_.decode(ReadBuf, byte.has_value())};
    effect.newFrame = byte && effect.valueChanged;
    return effect;
}

} // namespace vezha
