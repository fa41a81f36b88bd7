/*
 * Tells which file a name or an open QFile is, as a pair of numbers: the volume serial and file
 * index on Windows, st_dev and st_ino elsewhere. A failure to open or query the file gives
 * nullopt.
 */
#include "FileIdentity.h"

#include <QFile>
#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace vezha {

#ifdef Q_OS_WIN

namespace {

std::optional<std::pair<quint64, quint64>> identityOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    // The file index comes as two 32-bit halves, joined high then low into one 64-bit number.
    return std::pair{quint64(info.dwVolumeSerialNumber),
                     (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

} // namespace

std::optional<FileIdentity> FileIdentity::of(const QString& fileName) {
    // No access asked for: only the file's information, whoever holds it open.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(fileName.utf16()), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    // The handle serves only this one query and is closed right after, whether or not the query
    // succeeded.
    const auto found = identityOf(handle);
    CloseHandle(handle);
    if (!found)
        return std::nullopt;
    return FileIdentity(found->first, found->second);
}

std::optional<FileIdentity> FileIdentity::of(const QFile& open) {
    // A QFile that is not open has a negative handle; only an open one's descriptor is turned into
    // a system handle.
    if (open.handle() < 0)
        return std::nullopt;
    const auto found = identityOf(reinterpret_cast<HANDLE>(_get_osfhandle(open.handle())));
    if (!found)
        return std::nullopt;
    return FileIdentity(found->first, found->second);
}

#else

std::optional<FileIdentity> FileIdentity::of(const QString& fileName) {
    struct stat info {};
    // stat follows a symbolic link, so a link and the file it names get one identity.
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity(quint64(info.st_dev), quint64(info.st_ino));
}

std::optional<FileIdentity> FileIdentity::of(const QFile& open) {
    struct stat info {};
    if (open.handle() < 0 || ::fstat(open.handle(), &info) != 0)
        return std::nullopt;
    return FileIdentity(quint64(info.st_dev), quint64(info.st_ino));
}

#endif

} // namespace vezha
