/*
 * Chooses the platform's serial device at compile time, POSIX where Qt defines Q_OS_UNIX, Windows
 * otherwise; the caller owns it.
 */
#include "SerialDeviceFactory.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include "PosixSerialDevice.h"
#else
#include "WindowsSerialDevice.h"
#endif

namespace vezha {

std::unique_ptr<SerialDevice> makeSerialDevice() {
#ifdef Q_OS_UNIX
    return std::make_unique<PosixSerialDevice>();
#else
    return std::make_unique<WindowsSerialDevice>();
#endif
}

} // namespace vezha
