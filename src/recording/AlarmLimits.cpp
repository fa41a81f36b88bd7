/*
 * Validates alarm settings. parseDegrees() accepts only whole degrees within the pyrometer's
 * range. problem() checks the fields in a fixed order and returns only the first complaint, in
 * Ukrainian.
 */
#include "AlarmLimits.h"

namespace vezha {

std::optional<int> AlarmLimits::parseDegrees(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // Text that toInt() rejects gives nullopt, as do negative values and values above 65535.
    return ok && value >= 0 && value <= highestDegrees ? std::optional<int>(value) : std::nullopt;
}

QString AlarmLimits::problem() const {
    if (hysteresis < 0)
        return QStringLiteral("гістерезис не може бути від'ємним");
    // Both of the next two checks run only when both limits are set. For example, high 1000, low
    // 990 and hysteresis 5 pass here but fail the overlap check, since 995 <= 995. A high of 1011
    // would pass, since 1006 > 995.
    if (high && low && *low >= *high)
        return QStringLiteral("нижня межа (%1 °C) має бути нижчою за верхню (%2 °C)")
            .arg(*low)
            .arg(*high);
    // The bands would overlap: a value between them would end one alarm only to stay within
    // the other's band, and the state would depend on which limit was crossed last.
    if (high && low && *high - hysteresis <= *low + hysteresis)
        return QStringLiteral("межі надто близькі для гістерезису %1 °C: верхня межа мінус "
                              "гістерезис (%2 °C) має бути вищою за нижню плюс гістерезис (%3 °C)")
            .arg(hysteresis)
            .arg(*high - hysteresis)
            .arg(*low + hysteresis);
    if (maxRate && *maxRate <= 0)
        return QStringLiteral("найбільша швидкість зміни має бути більшою за 0 °C/хв");
    // The bounds are inclusive, so 10 s and 600 s are both accepted.
    if (rateWindow < shortestRateWindow || rateWindow > longestRateWindow)
        return QStringLiteral("швидкість зміни рахується за проміжок від %1 до %2 с, а не за %3 с")
            .arg(shortestRateWindow.count())
            .arg(longestRateWindow.count())
            .arg(rateWindow.count());
    // One range check serves both optional spells, and each pair carries the noun phrase put into
    // the message. An unset spell passes. A set one fails at 0 s or above 86400 s, and so does a
    // negative one.
    for (const auto& [spell, what] :
         {std::pair{silentAfter, QStringLiteral("мовчання пірометра")},
          std::pair{noTargetAfter, QStringLiteral("«нічого в полі зору»")}}) {
        if (spell && (spell->count() < 1 || *spell > longestSpell))
            return QStringLiteral("час, після якого %1 є тривогою, має бути від 1 до %2 с, а не "
                                  "%3 с")
                .arg(what)
                .arg(longestSpell.count())
                .arg(spell->count());
    }
    return {};
}

} // namespace vezha
