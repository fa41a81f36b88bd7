#pragma once

#include <QString>

namespace vezha {

// What the status bar and the recorder's journal say about reading, beside the port error box
// (PortErrorText).
namespace ReadingStatusText {
// "Зв'язок з пірометром утрачено (COM1), відновлення…": a port that had worked failed to open.
QString connectionLost(const QString& portName);
QString connectionRestored(); // "Зв'язок з пірометром відновлено"
QString noData(); // "Пірометр не надсилає даних": no frame for two seconds
// "Перешкоди на лінії: байти не складаються в покази": bytes arrive that break frames.
QString interference();
// "Зв'язок з пірометром відновлено о 12:03:04"
QString connectionRestoredAt(const QString& timeText);
// "Показ не записано: пірометр не надсилає даних": the first record step of a run of stale ones.
QString readingSkipped();
} // namespace ReadingStatusText

} // namespace vezha
