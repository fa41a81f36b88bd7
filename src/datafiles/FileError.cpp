#include "FileError.h"

#include <QDir>
#include <QFile>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <climits>
#endif

namespace vezha {

namespace {

// Longer than the file systems in use take: one part of the path over 255 characters (Windows)
// or 255 bytes in the system's encoding (elsewhere), or the whole path over the system's limit.
bool nameTooLong(const QString& fileName) {
    const QString path = QDir::fromNativeSeparators(fileName);
#ifdef Q_OS_WIN
    constexpr qsizetype kMaxPart = 255; // characters
    const auto sizeOf = [](QStringView part) { return part.size(); };
#else
    constexpr qsizetype kMaxPart = NAME_MAX; // bytes
    const auto sizeOf = [](QStringView part) { return QFile::encodeName(part.toString()).size(); };
    if (QFile::encodeName(path).size() >= PATH_MAX)
        return true;
#endif
    for (const QStringView part : QStringView(path).split(u'/')) {
        if (sizeOf(part) > kMaxPart)
            return true;
    }
    return false;
}

enum class Known { NoSpace, NotFound, NameTooLong };

struct KnownCode {
    int code;
    Known known;
};

// The system's codes of the reasons said in Ukrainian. Qt words some reasons itself and leaves
// the others to the system library: a reason is compared with both wordings of each code.
#ifdef Q_OS_WIN
constexpr KnownCode kKnown[] = {{ERROR_DISK_FULL, Known::NoSpace},
                                {ERROR_HANDLE_DISK_FULL, Known::NoSpace},
                                {ERROR_FILE_NOT_FOUND, Known::NotFound},
                                {ERROR_PATH_NOT_FOUND, Known::NotFound},
                                {ERROR_FILENAME_EXCED_RANGE, Known::NameTooLong}};
#else
constexpr KnownCode kKnown[] = {{ENOSPC, Known::NoSpace},
                                {EDQUOT, Known::NoSpace},
                                {ENOENT, Known::NotFound},
                                {ENAMETOOLONG, Known::NameTooLong}};
#endif

QString ukrainian(Known known, FileError::Operation operation) {
    switch (known) {
    case Known::NoSpace:
        return QStringLiteral("на диску немає місця");
    case Known::NotFound:
        // Writing creates the file: what is missing is its folder.
        return operation == FileError::Operation::Write ? QStringLiteral("немає такої теки")
                                                        : QStringLiteral("немає такого файлу");
    case Known::NameTooLong:
        break;
    }
    return QStringLiteral("ім'я файлу задовге");
}

QString inUkrainian(const QString& systemReason, FileError::Operation operation) {
    const QString reason = systemReason.trimmed();
    for (const KnownCode& k : kKnown) {
        if (reason == qt_error_string(k.code).trimmed() ||
            reason == QString::fromStdString(std::system_category().message(k.code)).trimmed())
            return ukrainian(k.known, operation);
    }
    return systemReason;
}

} // namespace

FileError FileError::of(Operation operation, const QString& fileName, const QString& systemReason) {
    const QString reason = nameTooLong(fileName) ? ukrainian(Known::NameTooLong, operation)
                                                 : inUkrainian(systemReason, operation);
    return FileError{fileName, reason, operation};
}

QString FileError::headline() const {
    const QString what =
        operation == Operation::Read ? QStringLiteral("прочитати") : QStringLiteral("записати");
    return QStringLiteral("Не вдалося %1 файл «%2»").arg(what, QDir::toNativeSeparators(fileName));
}

QString FileError::message() const {
    return QStringLiteral("%1: %2").arg(headline(), reason);
}

} // namespace vezha
