#include "AlarmLimits.h"

namespace vezha {

std::optional<int> AlarmLimits::parseDegrees(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 && value <= highestDegrees ? std::optional<int>(value) : std::nullopt;
}

QString AlarmLimits::problem() const {
    if (hysteresis < 0)
        return QStringLiteral("гістерезис не може бути від'ємним");
    if (high && low && *low >= *high)
        return QStringLiteral("нижня межа (%1 °C) має бути нижчою за верхню (%2 °C)")
            .arg(*low)
            .arg(*high);
    return {};
}

} // namespace vezha
