/*
 * Turns an AlarmChange into Ukrainian text for the status line and the journal, and into an
 * English keyword for the alarm program. raised() picks the wording by the change's kind, and
 * status() adds the time to it for an alarm in force. journal() words both raising and clearing,
 * with the value that brought them. keyword() goes by heard when it is set, so the end of one
 * alarm while another lasts is named after the one still in force.
 */
#include "AlarmText.h"

#include "AlarmMonitor.h"

#include <QLocale>

#include <cmath>

namespace vezha::AlarmText {

namespace {

QString beyond(const AlarmChange& change) {
    // Any state other than High reads as below the lower limit. raised() reaches this only for the
    // Temperature kind and count.
    return change.state == AlarmState::High
               ? QStringLiteral("Вище за верхню межу %1 °C").arg(change.limit)
               : QStringLiteral("Нижче за нижню межу %1 °C").arg(change.limit);
}

QString rateText(double rate) {
    // A default QLocale follows the system locale, so 12.5 prints as 12,5 under a Ukrainian one.
    // Group separators are turned off, so 1234.5 gets none.
    QLocale locale; // the decimal sign of the regional settings
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(rate, 'f', 1);
}

QString tooFast(const AlarmChange& change) {
    return QStringLiteral("Швидкість зміни понад %1 °C/хв").arg(change.limit);
}

QString degreesText(double value) {
    // Rounding first lets a whole result drop its decimals: 1234.96 becomes 1235.0 and prints as
    // 1235, while 1234.94 prints as 1234.9 with the locale's decimal sign.
    value = std::round(value * 10) / 10; // a tenth of a degree
    if (value == std::trunc(value))
        return QString::number(qint64(value));
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 1);
}

QString tooFar(const AlarmChange& change) {
    return QStringLiteral("Відхилення від порівняння понад %1 °C").arg(change.limit);
}

QString deviationJournal(const AlarmChange& change) {
    if (change.state != AlarmState::Normal)
        return tooFar(change) + QStringLiteral(": %1 °C, за порівнянням %2 °C")
                                    .arg(change.value)
                                    .arg(degreesText(change.reference.value_or(0)));
    // A change back to normal with no reference means the reference run ended, not that the
    // deviation came back within bounds.
    if (!change.reference)
        return QStringLiteral("Порівняння скінчилося, відхилення більше не стежиться: %1 °C")
            .arg(change.value);
    return QStringLiteral("Відхилення від порівняння знову в межах: %1 °C, за порівнянням %2 °C")
        .arg(change.value)
        .arg(degreesText(*change.reference));
}

QString silent(const AlarmChange& change) {
    return QStringLiteral("Пірометр мовчить понад %1 с").arg(change.limit);
}

QString nothingInSight(const AlarmChange& change) {
    return QStringLiteral("Нічого в полі зору понад %1 с").arg(change.limit);
}

QString raised(const AlarmChange& change) {
    switch (change.kind) {
    case AlarmKind::Rate:
        return tooFast(change);
    case AlarmKind::Silent:
        return silent(change);
    case AlarmKind::NoTarget:
        return nothingInSight(change);
    case AlarmKind::Deviation:
        return tooFar(change);
    // count is no real kind; it and Temperature both fall through to beyond().
    case AlarmKind::Temperature:
    case AlarmKind::count:
        break;
    }
    return beyond(change);
}

} // namespace

QString status(const AlarmChange& change, const QString& timeText) {
    // A change to Normal gives an empty status, which clears the line.
    if (change.state == AlarmState::Normal)
        return {};
    return raised(change) + QStringLiteral(" з ") + timeText;
}

QString journal(const AlarmChange& change) {
    if (change.kind == AlarmKind::Deviation)
        return deviationJournal(change);
    const bool normal = change.state == AlarmState::Normal;
    if (change.kind == AlarmKind::Silent)
        return normal ? QStringLiteral("Пірометр знову надсилає покази: %1").arg(change.value)
                      : silent(change) + QStringLiteral(", останній показ: %1").arg(change.value);
    if (change.kind == AlarmKind::NoTarget)
        return normal ? QStringLiteral("Пірометр знову бачить температуру: %1 °C").arg(change.value)
                      : nothingInSight(change);
    // Rate messages carry the measured rate with one decimal, not only the whole-degree value.
    if (change.kind == AlarmKind::Rate) {
        if (change.state == AlarmState::Normal)
            return QStringLiteral("Швидкість зміни знову в межах: %1 °C/хв")
                .arg(rateText(change.rate));
        return tooFast(change) +
               QStringLiteral(": %1 °C/хв, %2 °C").arg(rateText(change.rate)).arg(change.value);
    }
    if (change.state == AlarmState::Normal)
        return QStringLiteral("Температура знову в межах: %1 °C").arg(change.value);
    return beyond(change) + QStringLiteral(": %1 °C").arg(change.value);
}

QString keyword(const AlarmChange& change) {
    switch (change.heard.value_or(change.state)) {
    case AlarmState::High:
        return QStringLiteral("high");
    case AlarmState::Low:
        return QStringLiteral("low");
    case AlarmState::Rate:
        return QStringLiteral("rate");
    case AlarmState::Silent:
        return QStringLiteral("silent");
    case AlarmState::NoTarget:
        return QStringLiteral("no-target");
    case AlarmState::Deviation:
        return QStringLiteral("deviation");
    case AlarmState::Normal:
        break;
    }
    // Only Normal falls through to here.
    return QStringLiteral("normal");
}

} // namespace vezha::AlarmText
