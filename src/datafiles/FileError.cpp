#include "FileError.h"

#include <QDir>
#include <QFile>

#ifndef Q_OS_WIN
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

} // namespace

FileError FileError::of(Operation operation, const QString& fileName, const QString& systemReason) {
    const QString reason =
        nameTooLong(fileName) ? QStringLiteral("ім'я файлу задовге") : systemReason;
    return FileError{fileName, reason, operation};
}

QString FileError::message() const {
    const QString what =
        operation == Operation::Read ? QStringLiteral("прочитати") : QStringLiteral("записати");
    return QStringLiteral("Не вдалося %1 файл «%2»: %3")
        .arg(what, QDir::toNativeSeparators(fileName), reason);
}

} // namespace vezha
