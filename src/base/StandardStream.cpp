/*
 * Provides the two process-wide streams as function-local statics, each built once on first use.
 * Every write, through print() or through QIODevice::write, ends in put(). put() holds a mutex and
 * then either decodes the bytes and hands the text to the Windows console, or writes the bytes to
 * the C stream and flushes at once.
 */
#include "StandardStream.h"

#include <QString>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vezha {

StandardStream& StandardStream::output() {
    static StandardStream stream(stdout);
    return stream;
}

StandardStream& StandardStream::error() {
    static StandardStream stream(stderr);
    return stream;
}

StandardStream::StandardStream(std::FILE* stream) : stream_(stream) {
#ifdef Q_OS_WIN
    // A console answers for its mode; a pipe, a file or the NUL device does not.
    HANDLE handle = ::GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode)) {
        consoleHandle_ = handle;
        console_ = true;
    }
#else
    console_ = ::isatty(::fileno(stream)) == 1;
#endif
    // Opened unbuffered, so each QIODevice write reaches writeData without waiting in Qt's buffer.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool StandardStream::print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return put(bytes.constData(), bytes.size());
}

// A write-only device: reading always fails.
qint64 StandardStream::readData(char*, qint64) {
    return -1;
}

qint64 StandardStream::writeData(const char* data, qint64 size) {
    return put(data, size) ? size : -1;
}

bool StandardStream::put(const char* data, qint64 size) {
    const std::lock_guard lock(mutex_);
    if (consoleHandle_)
        return putOnConsole(decoder_.decode(QByteArrayView(data, size)));
    const bool written = std::fwrite(data, 1, std::size_t(size), stream_) == std::size_t(size);
    // Success needs every byte written and a successful flush; the flush is tried even after a
    // short write.
    return std::fflush(stream_) == 0 && written;
}

bool StandardStream::putOnConsole(const QString& text) {
#ifdef Q_OS_WIN
    const auto* next = reinterpret_cast<const wchar_t*>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        // The console takes a long text in parts.
        const DWORD part = DWORD(std::min<qsizetype>(left, 8192));
        DWORD written = 0;
        // A failed call, or one that took nothing, ends the loop with false, so it cannot spin;
        // otherwise it moves on by what the console took, e.g. 20000 characters go as 8192, 8192
        // and 3616.
        if (!::WriteConsoleW(consoleHandle_, next, part, &written, nullptr) || written == 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
#else
    Q_UNUSED(text);
    return false;
#endif
}

} // namespace vezha
