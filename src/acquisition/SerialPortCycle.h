#pragma once

#include "FrameDecoder.h"
#include "SerialDevice.h"

#include <QProcessEnvironment>
#include <QString>

namespace vezha {

// The two ticks of reading: reopen (every 100 ms) closes what was opened last and opens the
// chosen port afresh; poll (every 15 ms) reads at most one byte and decodes it, or decodes the
// last byte again when nothing new arrived.
class SerialPortCycle {
public:
    SerialPortCycle(SerialDevice& device, FrameDecoder& decoder,
                    QProcessEnvironment env = QProcessEnvironment::systemEnvironment());

    struct PollEffect : FrameDecoder::Effect {
        // A digit-4 byte was just read from the device. A value decoded again from the byte read
        // earlier is no news that the device still sends.
        bool newFrame = false;
    };

    // nullopt when the port is open and configured.
    std::optional<OpenFailure> reopen(const QString& comName);
    // The same for a device named by its path rather than by a port name.
    std::optional<OpenFailure> reopenDevice(const QString& devicePath);
    PollEffect poll();
    // Lets the port go, so that other programs may open it while reading is off.
    void close();

    quint16 readBuf() const { return ReadBuf; }

private:
    SerialDevice& device_;
    FrameDecoder& decoder_;
    QProcessEnvironment env_;
    // The last port name and its device: the environment does not change, and looking the name
    // up ten times a second cost the window more than the reopen's own calls.
    QString lastComName_;
    QString lastPath_;
    quint16 ReadBuf = 0;
};

} // namespace vezha
