#pragma once

#include <QString>

namespace vezha {

struct AlarmChange;

// What the window's status bar and the recorder's journal say about an alarm.
namespace AlarmText {
// "Вище за верхню межу 1500 °C з 12:03:04", "Нижче за нижню межу 600 °C з 12:03:04",
// "Швидкість зміни понад 20 °C/хв з 12:03:04", "Пірометр мовчить понад 30 с з 12:03:04",
// "Нічого в полі зору понад 30 с з 12:03:04"; empty for a change back to normal. `timeText` is the
// change's time as the program writes times.
QString status(const AlarmChange& change, const QString& timeText);
// "Вище за верхню межу 1500 °C: 1600 °C", "Нижче за нижню межу 600 °C: 550 °C",
// "Температура знову в межах: 1000 °C", "Швидкість зміни понад 20 °C/хв: 25,3 °C/хв, 1040 °C",
// "Швидкість зміни знову в межах: 12,0 °C/хв", "Пірометр мовчить понад 30 с, останній показ:
// 1000", "Пірометр знову надсилає покази: 1000", "Нічого в полі зору понад 30 с",
// "Пірометр знову бачить температуру: 1000 °C", "Відхилення від порівняння понад 20 °C: 1040 °C,
// за порівнянням 1012,5 °C", "Відхилення від порівняння знову в межах: 1015 °C, за порівнянням
// 1012 °C", "Порівняння скінчилося, відхилення більше не стежиться: 1015 °C".
QString journal(const AlarmChange& change);
// "high", "low", "rate", "silent", "no-target", "deviation", "normal": for programs run at a
// change, the alarm in force after it.
QString keyword(const AlarmChange& change);
} // namespace AlarmText

} // namespace vezha
