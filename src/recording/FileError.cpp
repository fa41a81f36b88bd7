/*
 * Builds the user's sentence from the verb for read or write, the file in native separators, then
 * the reason.
 */
#include "FileError.h"

#include <QDir>

namespace vezha {

QString FileError::message() const {
    const QString what =
        operation == Operation::Read ? QStringLiteral("прочитати") : QStringLiteral("записати");
    return QStringLiteral("Не вдалося %1 файл «%2»: %3")
        .arg(what, QDir::toNativeSeparators(fileName), reason);
}

} // namespace vezha
