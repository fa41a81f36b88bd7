#pragma once

#include "DateSeparatorRule.h"
#include "LocaleFormats.h"
#include "TextFormats.h"

#include <QLocale>
#include <cstdint>
#include <memory>
#include <vector>

// The regional settings the data-file fuzz targets read under, one chosen by the input's first
// byte: the program's own, two of a locale with and without the slash rule, one with other
// separators, and one with names of months, a two-digit year, milliseconds and markers of
// different lengths.
namespace DataFileSettings {

struct Setting {
    vezha::DateSeparatorRule rule;
    std::unique_ptr<vezha::TextFormats> formats;
};

inline std::vector<std::unique_ptr<Setting>>& all() {
    static std::vector<std::unique_ptr<Setting>> settings;
    return settings;
}

inline void add(const vezha::LocaleFormats& formats, bool slashRule) {
    auto s = std::make_unique<Setting>();
    if (slashRule)
        s->rule.activate();
    s->formats = std::make_unique<vezha::TextFormats>(formats, s->rule);
    all().push_back(std::move(s));
}

inline void make() {
    using vezha::LocaleFormats;
    add({"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, false);
    add(LocaleFormats::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)), true);
    add(LocaleFormats::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)), false);
    add(LocaleFormats::fromLocale(QLocale(QLocale::Korean, QLocale::SouthKorea)), false);
    add({"d MMMM yy", " ", "h.mm.ss.zzz ap", ".", "a.m.", "p.m. late"}, false);
}

inline const vezha::TextFormats& chosenBy(std::uint8_t byte) {
    return *all()[byte % all().size()]->formats;
}

} // namespace DataFileSettings
