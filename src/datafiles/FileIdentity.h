#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class QFile;

namespace vezha {

// Which file a name or an open file is, whatever it is called: the device and the inode (on
// Windows the volume and the file index). Two names of one file (a hard link, a symbolic link
// followed) have the same identity; a file put in another's place under its name has another.
class FileIdentity {
public:
    // nullopt when there is no such file or it cannot be asked.
    static std::optional<FileIdentity> of(const QString& fileName);
    static std::optional<FileIdentity> of(const QFile& open);

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;

private:
    FileIdentity(quint64 device, quint64 index) : device_(device), index_(index) {}

    quint64 device_ = 0;
    quint64 index_ = 0;
};

} // namespace vezha
