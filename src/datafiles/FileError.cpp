/*
 * Builds FileError values whose reason is Ukrainian text, whether it starts from the system's own
 * wording (of) or from its numeric code (ofCode). A name too long for the file system is said to
 * be so before any system reason is looked at. A missing file or folder gets its own wording,
 * which depends on whether the file was being read or written. Other reasons go through
 * SystemErrorText, and headline and message put the user's sentence together from the operation,
 * the native path and the reason.
 */
#include "FileError.h"

#include "SystemErrorText.h"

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
    // Separators are made forward slashes first, so that the path splits into its parts on a
    // single character.
    const QString path = QDir::fromNativeSeparators(fileName);
#ifdef Q_OS_WIN
    constexpr qsizetype kMaxPart = 255; // characters
    const auto sizeOf = [](QStringView part) { return part.size(); };
#else
    constexpr qsizetype kMaxPart = NAME_MAX; // bytes
    const auto sizeOf = [](QStringView part) { return QFile::encodeName(part.toString()).size(); };
    // Elsewhere the whole path, in the system's encoding, is checked as well: reaching PATH_MAX
    // bytes already counts as too long.
    if (QFile::encodeName(path).size() >= PATH_MAX)
        return true;
#endif
    for (const QStringView part : QStringView(path).split(u'/')) {
        if (sizeOf(part) > kMaxPart)
            return true;
    }
    return false;
}

QString notFound(FileError::Operation operation) {
    // Writing creates the file: what is missing is its folder.
    return operation == FileError::Operation::Write ? QStringLiteral("немає такої теки")
                                                    : QStringLiteral("немає такого файлу");
}

bool isNotFound(const QString& reason, int code) {
    // The reason is matched against both wordings the code can have, Qt's and the C++ library's,
    // each trimmed, since either may have produced the text.
    return reason == qt_error_string(code).trimmed() ||
           reason == QString::fromStdString(std::system_category().message(code)).trimmed();
}

QString inUkrainian(const QString& systemReason, FileError::Operation operation) {
    const QString reason = systemReason.trimmed();
#ifdef Q_OS_WIN
    if (isNotFound(reason, ERROR_FILE_NOT_FOUND) || isNotFound(reason, ERROR_PATH_NOT_FOUND))
        return notFound(operation);
#else
    if (isNotFound(reason, ENOENT))
        return notFound(operation);
#endif
    return SystemErrorText::inUkrainian(systemReason);
}

} // namespace

FileError FileError::ofCode(Operation operation, const QString& fileName, int systemCode) {
#ifdef Q_OS_WIN
    const bool missing = systemCode == ERROR_FILE_NOT_FOUND || systemCode == ERROR_PATH_NOT_FOUND;
#else
    const bool missing = systemCode == ENOENT;
#endif
    // A name that is too long wins over any code: of() with an empty reason then gives the
    // too-long wording.
    if (nameTooLong(fileName))
        return of(operation, fileName, QString());
    if (missing)
        return FileError{fileName, notFound(operation), operation};
    const auto known = SystemErrorText::ofCode(systemCode);
    return FileError{
        fileName, known.value_or(QStringLiteral("системна помилка %1").arg(systemCode)), operation};
}

FileError FileError::of(Operation operation, const QString& fileName, const QString& systemReason) {
    const QString reason = nameTooLong(fileName) ? QStringLiteral("ім'я файлу задовге")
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
