#pragma once

#include <QString>
#include <optional>

namespace vezha {

// The files of a session are named by appending to the base name, which is used unchanged; the
// saved list's ".txt" replaces one the name has already.
namespace SessionFileNames {
QString log(const QString& baseName);  // base + ".txt"
QString data(const QString& baseName); // base + ".grf"
// base + " .txt" (with the space); "name.txt" gives "name .txt"
QString savedList(const QString& baseName);
// Why a base name names no file ("/", a name ending in a folder separator, nothing but spaces),
// in a Ukrainian sentence; nullopt for a good one. Such a name would give files named only
// ".txt" and ".grf": hidden, in a folder the user did not mean.
std::optional<QString> problem(const QString& baseName);
} // namespace SessionFileNames

} // namespace vezha
