#include "WindowsSerialDevice.h"

#include "ComPortNames.h"
#include "SystemErrorText.h"

#ifdef Q_OS_WIN

#include <windows.h>

#include <string>

namespace vezha {

namespace {

// The pyrometer sends a byte about every millisecond; a read waits at most this long for one so
// that the window's thread never stalls.
constexpr DWORD readWaitMs = 1;

QString systemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = length ? QString::fromWCharArray(text, int(length)).trimmed()
                             : QStringLiteral("Windows error %1").arg(error);
    ::LocalFree(text);
    return message;
}

OpenFailure failureOf(const QString& devicePath, DWORD error) {
    OpenFailure failure{devicePath,
                        SystemErrorText::ofCode(int(error)).value_or(systemMessage(error))};
    // A port that another program has open is refused as "access denied" (or a sharing
    // violation); Windows has no per-user permission on COM ports to tell apart from that.
    failure.busy = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    return failure;
}

// 9600 baud, 8 data bits, no parity, one stop bit, binary, no flow control of either kind and
// no error character, so every byte arrives as sent. DTR and RTS are raised, as a terminal
// program would, for adapters that power themselves from them.
bool configure(HANDLE port) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(port, &dcb))
        return false;
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fAbortOnError = FALSE;
    if (!::SetCommState(port, &dcb))
        return false;
    // A read returns at once with the bytes that are waiting, or waits readWaitMs for the first.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = readWaitMs;
    return ::SetCommTimeouts(port, &timeouts) != 0;
}

} // namespace

WindowsSerialDevice::~WindowsSerialDevice() {
    close();
}

std::optional<OpenFailure> WindowsSerialDevice::open(const QString& devicePath) {
    close();
    const std::wstring path = ComPortNames::windowsDeviceName(devicePath).toStdWString();
    HANDLE port = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE)
        return failureOf(devicePath, ::GetLastError());
    // Each open starts from bytes that arrive after it.
    if (!configure(port) || !::PurgeComm(port, PURGE_RXCLEAR | PURGE_RXABORT)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(port);
        return failureOf(devicePath, error);
    }
    handle_ = port;
    return std::nullopt;
}

void WindowsSerialDevice::close() {
    if (!handle_)
        return;
    ::CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    buffered_ = next_ = 0;
}

std::optional<quint8> WindowsSerialDevice::readByte() {
    if (!handle_)
        return std::nullopt;
    if (next_ < buffered_)
        return buffer_[std::size_t(next_++)];
    // Whatever is waiting, up to the buffer's size, or the first byte within readWaitMs. A
    // failed read (an adapter pulled out) reads as silence, as on Linux.
    DWORD received = 0;
    if (!::ReadFile(static_cast<HANDLE>(handle_), buffer_.data(), DWORD(buffer_.size()), &received,
                    nullptr) ||
        received == 0)
        return std::nullopt;
    buffered_ = qsizetype(received);
    next_ = 1;
    return buffer_[0];
}

} // namespace vezha

#endif
