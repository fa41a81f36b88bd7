#pragma once

#include <QString>

namespace vezha {

// The files of a session are named by appending to the base name, which is used unchanged; the
// saved list's ".txt" replaces one the name has already.
namespace SessionFileNames {
QString log(const QString& baseName);  // base + ".txt"
QString data(const QString& baseName); // base + ".grf"
// base + " .txt" (with the space); "name.txt" gives "name .txt"
QString savedList(const QString& baseName);
} // namespace SessionFileNames

} // namespace vezha
