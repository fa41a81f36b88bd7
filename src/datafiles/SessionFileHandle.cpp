#include "SessionFileHandle.h"

#include "Cp1251TextFile.h"
#include "DurableSync.h"
#include "RegularFile.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vezha {

namespace {

struct Opened {
    int fd = -1;
    int error = 0; // the system's code when fd < 0
    bool notRegular = false;
    bool link = false;
    SessionFileHandle::Identity identity;
};

#ifdef Q_OS_WIN

Opened openFile(const QString& fileName, SessionFileHandle::Open how) {
    Opened opened;
    const std::wstring path =
        QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()).toStdWString();
    // The reparse point itself is opened, never what it leads to, and opening never waits on a
    // pipe: what was opened is looked at before a byte is written.
    const HANDLE handle =
        ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      how == SessionFileHandle::Open::New ? CREATE_NEW : OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        opened.error = int(::GetLastError());
        // Said as what stands at the name: a folder or a link is refused as "access denied".
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
                opened.link = true;
            else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
                opened.error = ERROR_DIRECTORY;
        }
        return opened;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)) {
        opened.notRegular = true;
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        opened.link = true;
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        opened.error = ERROR_DIRECTORY;
    }
    if (opened.notRegular || opened.link || opened.error) {
        ::CloseHandle(handle);
        return opened;
    }
    opened.identity = {info.dwVolumeSerialNumber,
                       (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    opened.fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (opened.fd < 0) {
        opened.error = ERROR_INVALID_HANDLE;
        ::CloseHandle(handle);
    }
    return opened;
}

#else

Opened openFile(const QString& fileName, SessionFileHandle::Open how) {
    Opened opened;
    const QByteArray path = QFile::encodeName(fileName);
    // O_NONBLOCK: a pipe with no reader fails at once and one with a reader is refused below,
    // instead of the open waiting for ever where no signal could end it.
    int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (how == SessionFileHandle::Open::New)
        flags |= O_CREAT | O_EXCL;
    int fd = -1;
    do {
        fd = ::open(path.constData(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        opened.error = errno;
        // Said as what stands at the name, whatever the system answered for it: ELOOP for a link
        // (O_NOFOLLOW), ENXIO for a pipe without a reader, EACCES for a device where devices
        // are not allowed.
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0) {
            opened.link = S_ISLNK(st.st_mode);
            opened.notRegular =
                !S_ISLNK(st.st_mode) && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
        }
        return opened;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        opened.error = errno;
    } else if (S_ISDIR(st.st_mode)) {
        opened.error = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        opened.notRegular = true;
    } else {
        const int status = ::fcntl(fd, F_GETFL);
        if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
            opened.error = errno;
    }
    if (opened.error || opened.notRegular) {
        ::close(fd);
        return opened;
    }
    opened.identity = {quint64(st.st_dev), quint64(st.st_ino)};
    opened.fd = fd;
    return opened;
}

#endif

bool isNotFound(int code) {
#ifdef Q_OS_WIN
    return code == ERROR_FILE_NOT_FOUND;
#else
    return code == ENOENT;
#endif
}

} // namespace

SessionFileHandle::SessionFileHandle(const QString& fileName) : fileName_(fileName) {}

SessionFileHandle::~SessionFileHandle() = default;

FileError SessionFileHandle::failure(const QString& reason) const {
    return FileError{fileName_, reason, FileError::Operation::Write};
}

FileError SessionFileHandle::failureOfCode(int code) const {
    return FileError::ofCode(FileError::Operation::Write, fileName_, code);
}

std::optional<FileError> SessionFileHandle::open(Open how) {
    notFound_ = false;
    const Opened opened = openFile(fileName_, how);
    if (opened.link)
        return failure(linkText());
    if (opened.notRegular)
        return failure(RegularFile::notRegularText());
    if (opened.fd < 0) {
        notFound_ = isNotFound(opened.error);
        return failureOfCode(opened.error);
    }
    // Unbuffered: every byte goes to the system at once, so a failure is seen at the write that
    // meets it, with its reason. The descriptor is closed with the QFile.
    if (!file_.open(opened.fd, QIODevice::ReadWrite | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
#ifdef Q_OS_WIN
        _close(opened.fd);
#else
        ::close(opened.fd);
#endif
        return failure(
            FileError::of(FileError::Operation::Write, fileName_, file_.errorString()).reason);
    }
    identity_ = opened.identity;
    return std::nullopt;
}

qint64 SessionFileHandle::size() const {
    return file_.size();
}

std::optional<FileError> SessionFileHandle::sync() {
    if (const auto reason = DurableSync::toDisk(file_))
        return FileError::of(FileError::Operation::Write, fileName_, *reason);
    return std::nullopt;
}

std::optional<FileError> SessionFileHandle::append(const QStringList& lines) {
    return appendBytes(Cp1251TextFile::encode(lines));
}

std::optional<FileError> SessionFileHandle::appendBytes(const QByteArray& bytes) {
    const qint64 before = file_.size();
    if (!file_.seek(before))
        return FileError::of(FileError::Operation::Write, fileName_, file_.errorString());
    std::optional<FileError> error;
    // The system may take part of the bytes (a nearly full disk); asking again for the rest then
    // fails with the reason.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file_.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            error = FileError::of(FileError::Operation::Write, fileName_, file_.errorString());
            break;
        }
        done += written;
    }
    if (!error)
        error = sync();
    // Half a line, or a record without its value, would spoil the file for good.
    if (error)
        file_.resize(before);
    return error;
}

std::optional<FileError> SessionFileHandle::cutTo(qint64 size) {
    if (!file_.resize(size))
        return FileError::of(FileError::Operation::Write, fileName_, file_.errorString());
    return sync();
}

} // namespace vezha
