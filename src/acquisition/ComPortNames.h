#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vezha {

// The program offers COM1..COM5. On Windows they open as themselves; elsewhere COMn opens
// /dev/ttyS(n-1). On either, VEZHA_COMn names another device for COMn: a pseudo-terminal or
// adapter on Linux, a port such as COM12 on Windows (where an adapter usually comes as COM6 or
// above), so that none has to be renamed.
namespace ComPortNames {
enum class System { Posix, Windows };
constexpr System native() {
#ifdef Q_OS_WIN
    return System::Windows;
#else
    return System::Posix;
#endif
}

QStringList all(); // "COM1".."COM5"
QString devicePath(const QString& comName,
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                   System system = native());
// The name Windows opens a port by: the \\.\ form, which reaches COM10 and up too. A name given
// in that form already keeps it.
QString windowsDeviceName(const QString& devicePath);
} // namespace ComPortNames

} // namespace vezha
