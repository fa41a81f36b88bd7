#include "SessionFileNames.h"

namespace vezha::SessionFileNames {

QString log(const QString& baseName) {
    return baseName + ".txt";
}
QString data(const QString& baseName) {
    return baseName + ".grf";
}
QString savedList(const QString& baseName) {
    return baseName + " .txt";
}

} // namespace vezha::SessionFileNames
