#pragma once

#include <QString>

namespace vezha {

// The files of a session are named by appending to the base name, which is used unchanged.
namespace SessionFileNames {
QString log(const QString& baseName);       // base + ".txt"
QString data(const QString& baseName);      // base + ".grf"
QString savedList(const QString& baseName); // base + " .txt" (with the space)
} // namespace SessionFileNames

} // namespace vezha
