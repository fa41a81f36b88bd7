#include "SerialPortCycle.h"

namespace vezha {

SerialPortCycle::SerialPortCycle(SerialDevice& device, FrameDecoder& decoder,
                                 QProcessEnvironment env)
    : device_(device), decoder_(decoder), env_(std::move(env)) {}
std::optional<OpenFailure> SerialPortCycle::reopen(const QString&) { return std::nullopt; }
FrameDecoder::Effect SerialPortCycle::poll() { return decoder_.decode(ReadBuf); }

} // namespace vezha
