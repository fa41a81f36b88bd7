#include "SerialPortCycle.h"

#include "ComPortNames.h"

namespace vezha {

SerialPortCycle::SerialPortCycle(SerialDevice& device, FrameDecoder& decoder,
                                 QProcessEnvironment env)
    : device_(device), decoder_(decoder), env_(std::move(env)) {}

std::optional<OpenFailure> SerialPortCycle::reopen(const QString& comName) {
    device_.close();
    const QString path = ComPortNames::devicePath(comName, env_);
    if (path.isEmpty())
        return OpenFailure{path, QStringLiteral("невідома назва порту «%1»").arg(comName)};
    return device_.open(path);
}

void SerialPortCycle::close() {
    device_.close();
}

FrameDecoder::Effect SerialPortCycle::poll() {
    // A read that delivers nothing leaves the buffer as it was, so the last byte is decoded again.
    if (const auto byte = device_.readByte())
        ReadBuf = *byte;
    return decoder_.decode(ReadBuf);
}

} // namespace vezha
