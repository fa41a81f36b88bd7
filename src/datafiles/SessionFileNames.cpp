#include "SessionFileNames.h"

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
    return (hasSuffix ? baseName.chopped(suffix.size()) : baseName) + " .txt";
}

} // namespace vezha::SessionFileNames
