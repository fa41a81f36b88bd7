/*
 * Derives a session's log, data and saved-list file names from one base name, and says in a
 * sentence why a base name cannot name files.
 */
#include "SessionFileNames.h"

#include <QDir>

namespace vezha::SessionFileNames {

QString log(const QString& baseName) {
    return baseName + ".txt";
}
QString data(const QString& baseName) {
    return baseName + ".grf";
}
QString savedList(const QString& baseName) {
    // A name chosen with its ".txt" already (the log's own, say) is not given a second one.
    const QString suffix = QStringLiteral(".txt");
    const bool hasSuffix = baseName.endsWith(suffix, Qt::CaseInsensitive);
    // "night.TXT" and "night" both give "night .txt".
    return (hasSuffix ? baseName.chopped(suffix.size()) : baseName) + " .txt";
}

std::optional<QString> problem(const QString& baseName) {
    if (baseName.trimmed().isEmpty())
        return QStringLiteral("базова назва файлів порожня");
    const QString native = QDir::toNativeSeparators(baseName);
    // Both spellings are checked, so on Windows "C:/Data/" and "C:\Data\" are each caught.
    if (baseName.endsWith(u'/') || native.endsWith(QDir::separator())) {
        return QStringLiteral("«%1» — це тека, а не назва файлів; додайте назву, наприклад "
                              "«%2»")
            .arg(native, native + QStringLiteral("Дані"));
    }
    return std::nullopt;
}

} // namespace vezha::SessionFileNames
