#pragma once

#include <QString>

class QLocale;

namespace vezha {

// The user's regional settings that date and time texts are made of, in Qt's format notation.
// Taken from the system once; tests build one for any locale.
struct LocaleFormats {
    QString shortDateFormat; // e.g. "dd.MM.yyyy"
    QString dateSeparator;   // e.g. "."; "/" for en_US
    QString longTimeFormat;  // e.g. "HH:mm:ss"; never carries a time-zone field
    QString timeSeparator;   // e.g. ":"
    QString amText;          // morning marker, empty where the locale has none
    QString pmText;          // afternoon marker, empty where the locale has none

    static LocaleFormats fromLocale(const QLocale& locale);
    static LocaleFormats fromSystem();
};

} // namespace vezha
