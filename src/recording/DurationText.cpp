#include "DurationText.h"

#include <iterator>

namespace vezha::DurationText {

std::optional<std::chrono::seconds> parse(QStringView text) {
    using namespace std::chrono;
    // Units must come in falling order, each at most once: "5m1h" is a typing error.
    constexpr struct {
        char16_t unit;
        qint64 seconds;
    } units[] = {{u'h', 3600}, {u'm', 60}, {u's', 1}};
    // Up to about a century, so that adding it to a time point cannot overflow.
    constexpr qint64 largest = 3'200'000'000;
    qint64 total = 0;
    std::size_t nextUnit = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype start = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        if (i == start || i == text.size() || i - start > 10)
            return std::nullopt;
        const qint64 number = text.mid(start, i - start).toLongLong();
        const char16_t unit = text[i++].unicode();
        while (nextUnit < std::size(units) && units[nextUnit].unit != unit)
            ++nextUnit;
        if (nextUnit == std::size(units))
            return std::nullopt;
        total += number * units[nextUnit++].seconds;
        if (total > largest)
            return std::nullopt;
    }
    if (text.isEmpty())
        return std::nullopt;
    return seconds(total);
}

QString clock(std::chrono::seconds elapsed) {
    const qint64 s = elapsed.count();
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace vezha::DurationText
