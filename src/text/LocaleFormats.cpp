#include "LocaleFormats.h"

#include "DateTimePattern.h"

#include <QLocale>

namespace vezha {

LocaleFormats LocaleFormats::fromLocale(const QLocale& locale) {
    LocaleFormats formats;
    formats.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    formats.dateSeparator = DateTimePattern::fromFormat(formats.shortDateFormat).separator();

    // A time text carries the time of day only: the zone Qt appends on Linux is left out.
    DateTimePattern time = DateTimePattern::fromFormat(locale.timeFormat(QLocale::LongFormat));
    time.removeTimeZone();
    formats.longTimeFormat = time.toFormat();
    formats.timeSeparator = time.separator();
    if (formats.timeSeparator.isEmpty() || formats.timeSeparator.front().isSpace())
        formats.timeSeparator = QStringLiteral(":");
    if (time.has(DateTimePattern::Kind::Marker)) {
        formats.amText = locale.amText();
        formats.pmText = locale.pmText();
    }
    return formats;
}

LocaleFormats LocaleFormats::fromSystem() {
    return fromLocale(QLocale::system());
}

} // namespace vezha
