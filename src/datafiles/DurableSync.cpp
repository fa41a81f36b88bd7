/*
 * Pushes what was written to an open file from the system cache to the disk, with FlushFileBuffers
 * on Windows and fsync elsewhere, and returns the system's reason on failure.
 */
#include "DurableSync.h"

#include <QFileDevice>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <system_error>
#include <unistd.h>
#endif

namespace vezha::DurableSync {

std::optional<QString> toDisk(QFileDevice& file) {
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE || !FlushFileBuffers(handle))
        return qt_error_string(int(GetLastError()));
    return std::nullopt;
#else
    int error = 0;
    // An fsync cut short by a signal (EINTR) is simply run again.
    do {
        error = ::fsync(file.handle()) == 0 ? 0 : errno;
    } while (error == EINTR);
    if (error != 0)
        return QString::fromStdString(std::system_category().message(error));
    return std::nullopt;
#endif
}

} // namespace vezha::DurableSync
