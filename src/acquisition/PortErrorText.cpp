/*
 * Builds the Ukrainian texts shown when a port fails to open: a one-line message with the port
 * name, and a detail text listing the device, the translated system reason when there is one, and
 * hints for the permission and busy cases, each hint set off by a blank line.
 */
#include "PortErrorText.h"

#include "SerialDevice.h"
#include "SystemErrorText.h"

#include <QStringList>

namespace vezha::PortErrorText {

QString message(const QString& comName) {
    return QStringLiteral("Помилка відкриття порту ") + comName;
}

QString details(const OpenFailure& failure) {
    QStringList lines;
    lines << QStringLiteral("Пристрій: %1").arg(failure.devicePath);
    if (!failure.reason.isEmpty())
        lines << QStringLiteral("Причина: %1").arg(SystemErrorText::inUkrainian(failure.reason));
    if (failure.permissionDenied) {
        lines << QString()
              << QStringLiteral("Немає доступу до пристрою. Додайте користувача до групи dialout:")
              << QStringLiteral("    sudo usermod -aG dialout $USER")
              << QStringLiteral("і увійдіть у систему знову.");
    }
    if (failure.busy) {
        lines << QString()
              << QStringLiteral("Порт зайнятий іншою програмою. Закрийте її і спробуйте знову.");
    }
    // Lines are joined with single newlines and no trailing newline.
    return lines.join(QLatin1Char('\n'));
}

} // namespace vezha::PortErrorText
