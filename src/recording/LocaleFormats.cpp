/*
 * Gives fixed day-month-year and 24-hour formats; the locale passed in is ignored.
 */
#include "LocaleFormats.h"

#include <QLocale>

namespace vezha {

LocaleFormats LocaleFormats::fromLocale(const QLocale&) {
    return {"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}};
}
LocaleFormats LocaleFormats::fromSystem() { return fromLocale(QLocale::system()); }

} // namespace vezha
