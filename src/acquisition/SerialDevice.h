#pragma once

#include <QString>
#include <optional>

namespace vezha {

// Why a device could not be opened.
struct OpenFailure {
    QString devicePath;
    QString reason;                // the operating system's words
    bool permissionDenied = false; // no access (on Linux: not in the dialout group)
    bool busy = false;             // held by another program
};

// A receive-only serial line at 9600 8N1.
class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    // Opens the device afresh at 9600 8N1, leaving other line settings as they are, and discards
    // whatever was received before.
    virtual std::optional<OpenFailure> open(const QString& devicePath) = 0;
    // Closes the device if it is open; nothing otherwise.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // At most one byte; returns at once (or within a few ms) when nothing is waiting.
    virtual std::optional<quint8> readByte() = 0;
};

} // namespace vezha
