/*
 * Builds the fixed Ukrainian messages for the status bar and journal; two of them fill a
 * placeholder through QString::arg with the port name or a time text.
 */
#include "ReadingStatusText.h"

namespace vezha::ReadingStatusText {

QString connectionLost(const QString& portName) {
    return QStringLiteral("Зв'язок з пірометром утрачено (%1), відновлення…").arg(portName);
}

QString connectionRestored() {
    return QStringLiteral("Зв'язок з пірометром відновлено");
}

QString interference() {
    return QStringLiteral("Перешкоди на лінії: байти не складаються в покази");
}

// The time text goes in as given; the caller chooses its format.
QString connectionRestoredAt(const QString& timeText) {
    return QStringLiteral("Зв'язок з пірометром відновлено о %1").arg(timeText);
}

QString noData() {
    return QStringLiteral("Пірометр не надсилає даних");
}

QString readingSkipped() {
    return QStringLiteral("Показ не записано: пірометр не надсилає даних");
}

} // namespace vezha::ReadingStatusText
