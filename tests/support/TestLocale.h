#pragma once

#include "LocaleFormats.h"

// Dates and times as the tests expect them, whatever the machine's regional settings.
inline vezha::LocaleFormats testLocale() {
    return {QStringLiteral("dd.MM.yyyy"), QStringLiteral("."), QStringLiteral("HH:mm:ss"),
            QStringLiteral(":"),          QString(),           QString()};
}
