#pragma once

#include "LocaleFormats.h"

#include <QString>

namespace vezha {

// Вежа's files are Windows-1251: regional settings whose date or time texts hold a character it
// lacks (a Greek afternoon marker, a Korean hour word) would be written as "?", which nothing
// reads back. For those, the files get the ISO date and the 24-hour time instead, a shape every
// Вежа reads.
class FileSafeFormats {
public:
    explicit FileSafeFormats(const LocaleFormats& formats);

    const LocaleFormats& formats() const { return formats_; }
    bool replaced() const { return replaced_; }
    // Said once to the user when the settings' own texts were replaced.
    static QString notice();

private:
    LocaleFormats formats_;
    bool replaced_ = false;
};

} // namespace vezha
