#include "ComPortNames.h"

namespace vezha::ComPortNames {

QStringList all() {
    return {"COM1", "COM2", "COM3", "COM4", "COM5"};
}

QString devicePath(const QString& comName, const QProcessEnvironment& env, System system) {
    if (!all().contains(comName))
        return {};
    // A pseudo-terminal, a USB adapter or a port of a higher number can stand in for a port
    // without renaming devices.
    const QString override = env.value(QStringLiteral("VEZHA_") + comName);
    if (!override.isEmpty())
        return override;
    if (system == System::Windows)
        return comName;
    const int number = comName.mid(3).toInt();
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

QString windowsDeviceName(const QString& devicePath) {
    const QString prefix = QStringLiteral("\\\\.\\");
    return devicePath.startsWith(prefix) ? devicePath : prefix + devicePath;
}

} // namespace vezha::ComPortNames
