#include "ComPortNames.h"

namespace vezha::ComPortNames {

QStringList all() {
    return {"COM1", "COM2", "COM3", "COM4", "COM5"};
}

QString devicePath(const QString& comName, const QProcessEnvironment& env) {
    if (!all().contains(comName))
        return {};
#ifdef Q_OS_WIN
    Q_UNUSED(env);
    return comName;
#else
    // A pseudo-terminal or a USB adapter can stand in for a port without renaming devices.
    const QString override = env.value(QStringLiteral("VEZHA_") + comName);
    if (!override.isEmpty())
        return override;
    const int number = comName.mid(3).toInt();
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
#endif
}

} // namespace vezha::ComPortNames
