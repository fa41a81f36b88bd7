#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A small file system of its own (tmpfs, 64 KiB), so that "full" is reached at once. Mounting
// needs root: `skipReason()` says why there is none, for the test to skip with it.
class SmallDisk {
public:
    SmallDisk() {
        path_ = dir_.filePath("disk");
        if (!QDir().mkdir(path_))
            why_ = "cannot make a folder to mount on";
        else if (geteuid() != 0)
            why_ = "mounting a small file system needs root";
        else if (::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, "size=64k") !=
                 0)
            why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        else
            mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& skipReason() const { return why_; }
    QString path() const { return path_; }
    QString file(const QString& name) const { return path_ + '/' + name; }

    // Writes until the file system refuses another byte.
    static bool fill(const QString& path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0 || errno == EINTR) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    // Fills the disk, leaving `bytes` as they are in `name` beside the filler.
    bool fillAround(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
        f.close();
        return fill(file(QStringLiteral("filler")));
    }
    // The files on the disk other than the filler: no temporary file left behind.
    QStringList files() const {
        QStringList names = QDir(path_).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

private:
    QTemporaryDir dir_;
    QString path_;
    bool mounted_ = false;
    std::string why_;
};
