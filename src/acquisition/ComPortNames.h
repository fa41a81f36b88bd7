#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vezha {

// The program offers COM1..COM5. On Windows they open as themselves; elsewhere COMn opens
// /dev/ttyS(n-1) unless VEZHA_COMn names another device.
namespace ComPortNames {
QStringList all(); // "COM1".."COM5"
QString devicePath(const QString& comName,
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
} // namespace ComPortNames

} // namespace vezha
