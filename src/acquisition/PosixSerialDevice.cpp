#include "PosixSerialDevice.h"

#include "SystemErrorText.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace vezha {

namespace {

// The pyrometer sends a byte about every millisecond; a read waits at most this long for one so
// that the window's thread never stalls.
constexpr int readWaitMs = 1;

OpenFailure failureOf(const QString& devicePath, int error) {
    OpenFailure failure{devicePath, SystemErrorText::ofCode(error).value_or(
                                        QString::fromLocal8Bit(std::strerror(error)))};
    failure.permissionDenied = error == EACCES || error == EPERM;
    failure.busy = error == EBUSY || error == EWOULDBLOCK;
    return failure;
}

// The folders where the system keeps "LCK..name" files of serial devices. Folders any user may
// write to (/tmp, /var/tmp) are left out: a file planted there would stop a recording.
const QStringList& lockFolders() {
    static const QStringList folders{QStringLiteral("/run/lock"), QStringLiteral("/var/lock")};
    return folders;
}

// Whether the user `uid` could open the device: root, its owner, or a member of its group. Only
// such a user's lock file can stand for a program that holds the device.
bool couldOpen(uid_t uid, const struct stat& device) {
    if (uid == 0 || uid == device.st_uid)
        return true;
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? size : 16384, Qt::Uninitialized);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), size_t(buffer.size()), &found) != 0 || !found)
        return false;
    if (entry.pw_gid == device.st_gid)
        return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    while (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0) {
        if (count <= int(groups.size())) // no growth asked for: give up
            return false;
        groups.resize(size_t(count));
    }
    groups.resize(size_t(count));
    return std::find(groups.begin(), groups.end(), device.st_gid) != groups.end();
}

// Whether a program built on QSerialPort holds the device: it names its lock file after the
// device path without "/dev/", slashes turned into underscores, and writes its process id on
// the first line. A file whose process is gone, or that names none, holds nothing; nor does one
// that is no plain file, or whose owner could not open the device. The lock on the open device
// itself (below) is what keeps another copy of this program out.
bool heldByLockFile(const QString& devicePath) {
    struct stat device {};
    if (::stat(QFile::encodeName(devicePath).constData(), &device) != 0)
        return false; // the open that follows says why
    QString name = devicePath.startsWith(QLatin1String("/dev/")) ? devicePath.mid(5) : devicePath;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.prepend(QLatin1String("/LCK.."));
    for (const QString& folder : lockFolders()) {
        const QByteArray path = QFile::encodeName(folder + name);
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat lock {};
        char text[32] = {};
        const bool trusted =
            ::fstat(fd, &lock) == 0 && S_ISREG(lock.st_mode) && couldOpen(lock.st_uid, device);
        const ssize_t read = trusted ? ::read(fd, text, sizeof text - 1) : -1;
        ::close(fd);
        if (read <= 0)
            continue;
        bool isNumber = false;
        const qint64 pid =
            QByteArray(text, read).split('\n').value(0).trimmed().toLongLong(&isNumber);
        if (isNumber && pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH))
            return true;
    }
    return false;
}

// 9600 baud, 8 data bits, no parity, one stop bit, and raw input: no line editing, echo,
// signals, character translation or software flow control, so every byte arrives as sent.
bool configure(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

} // namespace

PosixSerialDevice::~PosixSerialDevice() {
    close();
}

std::optional<OpenFailure> PosixSerialDevice::open(const QString& devicePath) {
    close();
    if (heldByLockFile(devicePath))
        return failureOf(devicePath, EBUSY);

    const QByteArray path = QFile::encodeName(devicePath);
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failureOf(devicePath, errno);

    // The advisory lock keeps out another copy of this program even when it runs as root, whom
    // the exclusive mode does not stop; the exclusive mode turns away everyone else but root.
    int error = 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = errno == EWOULDBLOCK ? EBUSY : errno;
    else if (::ioctl(fd, TIOCEXCL) != 0 || !configure(fd) || ::tcflush(fd, TCIFLUSH) != 0)
        error = errno;
    if (error != 0) {
        ::close(fd);
        return failureOf(devicePath, error);
    }
    fd_ = fd;
    return std::nullopt;
}

void PosixSerialDevice::close() {
    if (fd_ < 0)
        return;
    // A pseudo-terminal keeps its exclusive mode after the last close; clear it for the next
    // opener.
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

std::optional<quint8> PosixSerialDevice::readByte() {
    if (fd_ < 0)
        return std::nullopt;
    quint8 byte = 0;
    if (::read(fd_, &byte, 1) == 1)
        return byte;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        return std::nullopt; // a hang-up or a device that went away reads as silence
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, readWaitMs) > 0 && (waiting.revents & POLLIN) &&
        ::read(fd_, &byte, 1) == 1)
        return byte;
    return std::nullopt;
}

} // namespace vezha

#endif
