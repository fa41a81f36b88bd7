#include "AlarmText.h"

#include "AlarmMonitor.h"

namespace vezha::AlarmText {

namespace {

QString beyond(const AlarmChange& change) {
    return change.state == AlarmState::High
               ? QStringLiteral("Вище за верхню межу %1 °C").arg(change.limit)
               : QStringLiteral("Нижче за нижню межу %1 °C").arg(change.limit);
}

} // namespace

QString status(const AlarmChange& change, const QString& timeText) {
    if (change.state == AlarmState::Normal)
        return {};
    return beyond(change) + QStringLiteral(" з ") + timeText;
}

QString journal(const AlarmChange& change) {
    if (change.state == AlarmState::Normal)
        return QStringLiteral("Температура знову в межах: %1 °C").arg(change.value);
    return beyond(change) + QStringLiteral(": %1 °C").arg(change.value);
}

QString keyword(const AlarmChange& change) {
    switch (change.state) {
    case AlarmState::High:
        return QStringLiteral("high");
    case AlarmState::Low:
        return QStringLiteral("low");
    case AlarmState::Normal:
        break;
    }
    return QStringLiteral("normal");
}

} // namespace vezha::AlarmText
