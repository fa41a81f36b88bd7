/*
 * Tests how the text formats are built and used. LocaleFormats takes its formats from a QLocale,
 * DateTimePattern drops the time zone and finds the separator, and TextFormats writes and parses
 * dates, times and integer values. A parse result converts to false on failure, holds the result
 * in `value` and a message in `error`. TextFormats sees a DateSeparatorRule activated after it was
 * built, so the rule must outlive it.
 */
#include "TextFormats.h"
#include "DateSeparatorRule.h"
#include "DateTimePattern.h"
#include "LocaleFormats.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vezha;

namespace {

// std::string lets GoogleTest print the text of failing values readably.
std::string str(const QString& s) {
    return s.toStdString();
}

TEST(LocaleFormats, takeTheShortDateAndLongTimeWithoutTheZone) {
    const LocaleFormats uk = LocaleFormats::fromLocale(QLocale("uk_UA"));
    EXPECT_EQ(str(uk.shortDateFormat), "dd.MM.yy");
    EXPECT_EQ(str(uk.dateSeparator), ".");
    EXPECT_EQ(str(uk.longTimeFormat), "HH:mm:ss");
    EXPECT_EQ(str(uk.timeSeparator), ":");
    // Ukrainian times are 24-hour, so no AM or PM text is taken.
    EXPECT_TRUE(uk.amText.isEmpty());
    EXPECT_TRUE(uk.pmText.isEmpty());

    const LocaleFormats us = LocaleFormats::fromLocale(QLocale("en_US"));
    EXPECT_EQ(str(us.shortDateFormat), "M/d/yy");
    EXPECT_EQ(str(us.dateSeparator), "/");
    // The US long time keeps its "AP" marker; only the zone is dropped.
    EXPECT_EQ(str(us.longTimeFormat), "h:mm:ss AP");
    EXPECT_EQ(str(us.timeSeparator), ":");
    EXPECT_EQ(str(us.amText), "AM");
    EXPECT_EQ(str(us.pmText), "PM");

    const LocaleFormats de = LocaleFormats::fromLocale(QLocale("de_DE"));
    EXPECT_EQ(str(de.dateSeparator), ".");
    EXPECT_EQ(str(de.longTimeFormat), "HH:mm:ss");
}

struct PatternCase {
    const char* format;
    const char* withoutZone;
    const char* separator;
};

class FormatPattern : public testing::TestWithParam<PatternCase> {};

TEST_P(FormatPattern, dropsTheZoneAndFindsTheSeparator) {
    DateTimePattern pattern = DateTimePattern::fromFormat(QString::fromUtf8(GetParam().format));
    // The zone must be removed before toFormat, because the expected format strings no longer
    // contain it.
    pattern.removeTimeZone();
    EXPECT_EQ(str(pattern.toFormat()), GetParam().withoutZone);
    EXPECT_EQ(str(pattern.separator()), GetParam().separator);
}

// The cases show that the zone is dropped wherever it stands, along with the brackets and comma
// around it. Quoted text and bidirectional marks are kept. The separator is the one between the
// fields, which may be a space, and it is empty when the fields touch.
INSTANTIATE_TEST_SUITE_P(Formats, FormatPattern,
                         testing::Values(PatternCase{"HH:mm:ss t", "HH:mm:ss", ":"},
                                         PatternCase{"t HH:mm:ss", "HH:mm:ss", ":"},
                                         PatternCase{"H:mm:ss (t)", "H:mm:ss", ":"},
                                         PatternCase{"h:mm:ss AP, t", "h:mm:ss AP", ":"},
                                         PatternCase{"H.mm.ss t", "H.mm.ss", "."},
                                         PatternCase{"H:mm:ss 'ч'. t", "H:mm:ss 'ч'.", ":"},
                                         PatternCase{"d. M. yyyy", "d. M. yyyy", "."},
                                         PatternCase{"d\u200F/M\u200F/yyyy", "d\u200F/M\u200F/yyyy",
                                                     "/"},
                                         PatternCase{"dd 'de' MMMM", "dd 'de' MMMM", " "},
                                         PatternCase{"yyyyMMdd", "yyyyMMdd", ""}));

// One day and several times of day, formatted in a locale and parsed back in the same locale.
struct RoundTripCase {
    const char* locale;
    bool slashRule;
};

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, givesBackTheSameDayAndSecond) {
    DateSeparatorRule rule;
    if (GetParam().slashRule)
        rule.activate();
    const TextFormats formats(LocaleFormats::fromLocale(QLocale(GetParam().locale)), rule);
    // Dates are taken relative to the current year, so two-digit years stay inside the window
    // tested at the end of this file. 29 February 2024 checks a leap day.
    const int thisYear = QDate::currentDate().year();
    for (const QDate date : {QDate(thisYear, 12, 15), QDate(thisYear, 1, 2), QDate(2024, 2, 29),
                             QDate(thisYear - 30, 7, 31)}) {
        const QString text = formats.dateText(date);
        const auto parsed = formats.parseDate(text);
        ASSERT_TRUE(parsed) << str(parsed.error);
        EXPECT_EQ(*parsed.value, date) << str(text);
        if (GetParam().slashRule) {
            // Once the rule is active, no written date may contain a slash, whatever the locale's
            // own separator.
            EXPECT_FALSE(text.contains(u'/')) << str(text);
        }
    }
    // 11:59:59 and 12:00:00 bracket noon, and 00:00:00 is midnight, which a twelve-hour locale
    // writes as 12 AM.
    for (const QTime time : {QTime(0, 0, 0), QTime(0, 30, 5), QTime(11, 59, 59), QTime(12, 0, 0),
                             QTime(13, 5, 9), QTime(23, 59, 59)}) {
        const QString text = formats.timeText(time);
        const auto parsed = formats.parseTime(text);
        ASSERT_TRUE(parsed) << str(parsed.error);
        EXPECT_EQ(*parsed.value, time) << str(text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locales, RoundTrip,
    testing::Values(RoundTripCase{"uk_UA", false}, RoundTripCase{"uk_UA", true},
                    RoundTripCase{"de_DE", false}, RoundTripCase{"de_DE", true},
                    RoundTripCase{"en_US", false}, RoundTripCase{"en_US", true},
                    RoundTripCase{"en_GB", true}, RoundTripCase{"ko_KR", false},
                    RoundTripCase{"ja_JP", true}, RoundTripCase{"bg_BG", false},
                    RoundTripCase{"sq_AL", false}, RoundTripCase{"ar_EG", true},
                    RoundTripCase{"C", false}),
    [](const auto& info) {
        // The "_rule" suffix keeps the names of one locale with and without the rule apart.
        return std::string(info.param.locale) + (info.param.slashRule ? "_rule" : "");
    });

TEST(TextFormats, slashBecomesDashOnlyOnceTheRuleIsActiveAndBothParse) {
    DateSeparatorRule rule;
    const TextFormats us(LocaleFormats::fromLocale(QLocale("en_US")), rule);
    const QDate day(2026, 12, 15);
    EXPECT_EQ(str(us.dateSeparator()), "/");
    EXPECT_EQ(str(us.dateText(day)), "12/15/26");
    // Even before activation, a dash-separated date from a file of an earlier run parses.
    EXPECT_EQ(*us.parseDate(u"12-15-26").value, day); // a file of an earlier run
    rule.activate();
    EXPECT_EQ(str(us.dateSeparator()), "-");
    EXPECT_EQ(str(us.dateText(day)), "12-15-26");
    // After activation, both the slash and the dash parse, and a four-digit year parses under the
    // two-digit format.
    EXPECT_EQ(*us.parseDate(u"12/15/26").value, day);
    EXPECT_EQ(*us.parseDate(u"12-15-2026").value, day);
    // Times are untouched by the rule.
    EXPECT_EQ(str(us.timeText(QTime(14, 5, 7))), "2:05:07 PM");

    // Other separators never change, and "-" is no substitute for them.
    const TextFormats uk(LocaleFormats::fromLocale(QLocale("uk_UA")), rule);
    EXPECT_EQ(str(uk.dateSeparator()), ".");
    EXPECT_EQ(str(uk.dateText(day)), "15.12.26");
    // A locale whose separator is "." keeps it, and a dash is rejected there.
    EXPECT_FALSE(uk.parseDate(u"15-12-26"));
}

TEST(TextFormats, replacesOnlyTheSeparatorNotQuotedText) {
    DateSeparatorRule rule;
    rule.activate();
    // The braced fields are, in order: short date format, date separator, long time format, time
    // separator, AM text and PM text.
    const TextFormats formats({"dd/MM/yyyy '/' 'д'", "/", "HH:mm:ss", ":", {}, {}}, rule);
    const QString text = formats.dateText(QDate(2026, 3, 4));
    // Only the unquoted slashes become dashes; the quoted "/" and the quoted letter come out as
    // written.
    EXPECT_EQ(str(text), "04-03-2026 / д");
    EXPECT_EQ(*formats.parseDate(text).value, QDate(2026, 3, 4));
}

TEST(TextFormats, readsTwelveHourTimesAndLeavesOutSeconds) {
    DateSeparatorRule rule;
    const TextFormats us(LocaleFormats::fromLocale(QLocale("en_US")), rule);
    // The cases cover lowercase "pm", 12 AM as midnight, 12 PM as noon, a missing seconds field,
    // 24-hour text in a twelve-hour locale, and spaces around the text or none before PM.
    struct {
        const char* text;
        QTime time;
    } cases[] = {{"2:05:07 pm", QTime(14, 5, 7)},   {"12:00:00 AM", QTime(0, 0, 0)},
                 {"12:30:00 PM", QTime(12, 30, 0)}, {"2:05 PM", QTime(14, 5, 0)},
                 {"14:05:07", QTime(14, 5, 7)},     {" 2:05:07PM ", QTime(14, 5, 7)}};
    for (const auto& c : cases) {
        const auto parsed = us.parseTime(QString::fromUtf8(c.text));
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed.value, c.time) << c.text;
    }
    const TextFormats uk(LocaleFormats::fromLocale(QLocale("uk_UA")), rule);
    // A single-digit hour and a missing seconds field are accepted in a 24-hour locale as well.
    EXPECT_EQ(*uk.parseTime(u"9:05").value, QTime(9, 5));
    EXPECT_EQ(*uk.parseTime(u"09:05:07").value, QTime(9, 5, 7));
}

struct BadText {
    const char* text;
    const char* expected; // the whole message
};

class BadDate : public testing::TestWithParam<BadText> {};
TEST_P(BadDate, isAnErrorNamingTheText) {
    DateSeparatorRule rule;
    // The format has a four-digit year, so a two-digit year is too short.
    const TextFormats uk({"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule);
    const auto parsed = uk.parseDate(QString::fromUtf8(GetParam().text));
    EXPECT_FALSE(parsed);
    EXPECT_EQ(str(parsed.error), GetParam().expected);
}
// Each message is the whole text inside «» followed by a fixed phrase. The cases cover an empty
// text, month 13, day 32, 29 February of the non-leap 2026, year zero, a wrong separator, trailing
// characters and a missing year.
INSTANTIATE_TEST_SUITE_P(Texts, BadDate,
                         testing::Values(BadText{"abc", "«abc» — неправильна дата"},
                                         BadText{"", "«» — неправильна дата"},
                                         BadText{"15.13.2026", "«15.13.2026» — неправильна дата"},
                                         BadText{"32.12.2026", "«32.12.2026» — неправильна дата"},
                                         BadText{"29.02.2026", "«29.02.2026» — неправильна дата"},
                                         BadText{"15.12.0000", "«15.12.0000» — неправильна дата"},
                                         BadText{"15/12/2026", "«15/12/2026» — неправильна дата"},
                                         BadText{"15.12.2026x", "«15.12.2026x» — неправильна дата"},
                                         BadText{"15.12", "«15.12» — неправильна дата"}));

class BadTime : public testing::TestWithParam<BadText> {};
TEST_P(BadTime, isAnErrorNamingTheText) {
    DateSeparatorRule rule;
    const TextFormats us(LocaleFormats::fromLocale(QLocale("en_US")), rule);
    const auto parsed = us.parseTime(QString::fromUtf8(GetParam().text));
    EXPECT_FALSE(parsed);
    EXPECT_EQ(str(parsed.error), GetParam().expected);
}
// The cases cover hour 24, hour 13 with PM, a minute or second of 60, an hour alone, dots in place
// of colons, and an unknown day-half marker.
INSTANTIATE_TEST_SUITE_P(Texts, BadTime,
                         testing::Values(BadText{"abc", "«abc» — неправильний час"},
                                         BadText{"24:00:00", "«24:00:00» — неправильний час"},
                                         BadText{"13:00:00 PM", "«13:00:00 PM» — неправильний час"},
                                         BadText{"12:60:00", "«12:60:00» — неправильний час"},
                                         BadText{"12:00:60", "«12:00:60» — неправильний час"},
                                         BadText{"12", "«12» — неправильний час"},
                                         BadText{"12.00.00", "«12.00.00» — неправильний час"},
                                         BadText{"1:02:03 XM", "«1:02:03 XM» — неправильний час"}));

struct ValueCase {
    const char* text;
    // std::nullopt means the text must be rejected with an error.
    std::optional<qint32> value;
};

class Value : public testing::TestWithParam<ValueCase> {};
TEST_P(Value, isADecimalIntegerWithin32Bits) {
    const auto parsed = TextFormats::parseValue(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(parsed.value, GetParam().value) << str(parsed.error);
    if (!GetParam().value) {
        // A rejected value's error starts with the quoted text and a dash; the wording after that
        // is not checked.
        EXPECT_TRUE(parsed.error.startsWith(QStringLiteral("«%1» — ").arg(GetParam().text)));
    }
}
// Leading zeros and a "+" sign are accepted. The limits are exactly -2147483648 to 2147483647, and
// one past either end fails. Spaces, exponents, a lone sign and non-ASCII digits are all rejected.
INSTANTIATE_TEST_SUITE_P(
    Texts, Value,
    testing::Values(ValueCase{"1234", 1234}, ValueCase{"0042", 42}, ValueCase{"0", 0},
                    ValueCase{"-17", -17}, ValueCase{"+5", 5}, ValueCase{"2147483647", 2147483647},
                    ValueCase{"-2147483648", std::numeric_limits<qint32>::min()},
                    ValueCase{"2147483648", std::nullopt}, ValueCase{"-2147483649", std::nullopt},
                    ValueCase{"99999999999999999999999", std::nullopt}, ValueCase{"", std::nullopt},
                    ValueCase{"-", std::nullopt}, ValueCase{" 12", std::nullopt},
                    ValueCase{"12 ", std::nullopt}, ValueCase{"1e3", std::nullopt},
                    ValueCase{"abc", std::nullopt}, ValueCase{"١٢", std::nullopt}));

TEST(TextFormats, errorsShowOnlyTheStartOfALongText) {
    DateSeparatorRule rule;
    const TextFormats uk(LocaleFormats::fromLocale(QLocale("uk_UA")), rule);
    // 1 << 20 gives 1,048,576 characters.
    const QString huge(1 << 20, u'7');
    for (const QString& error : {uk.parseDate(huge).error, uk.parseTime(huge).error,
                                 TextFormats::parseValue(huge).error}) {
        // Only the first 40 characters are quoted, followed by an ellipsis, which keeps the whole
        // message under 80 characters.
        EXPECT_TRUE(error.startsWith("«" + QString(40, u'7') + "…»")) << str(error.left(80));
        EXPECT_LT(error.size(), 80);
    }
}

TEST(TextFormats, valueTextIsPlainDecimal) {
    EXPECT_EQ(str(TextFormats::valueText(42)), "42");
    EXPECT_EQ(str(TextFormats::valueText(0)), "0");
    // Plain decimal means no digit grouping: 65535 is written without a separator.
    EXPECT_EQ(str(TextFormats::valueText(65535)), "65535");
    EXPECT_EQ(str(TextFormats::valueText(-3)), "-3");
}

TEST(TextFormats, twoDigitYearsLieWithinFiftyYearsOfNow) {
    DateSeparatorRule rule;
    const TextFormats uk(LocaleFormats::fromLocale(QLocale("uk_UA")), rule);
    const int thisYear = QDate::currentDate().year();
    const auto yearOf = [&](int twoDigits) {
        // The two digits are padded with a zero, so 5 becomes "05".
        return uk.parseDate(QStringLiteral("01.01.%1").arg(twoDigits, 2, 10, QChar(u'0')))
            .value->year();
    };
    // For a current year Y, (Y+49) % 100 reads as Y+49 and (Y-50) % 100 as Y-50, so two-digit
    // years cover the hundred years from Y-50 to Y+49.
    EXPECT_EQ(yearOf(thisYear % 100), thisYear);
    EXPECT_EQ(yearOf((thisYear + 49) % 100), thisYear + 49);
    EXPECT_EQ(yearOf((thisYear - 50) % 100), thisYear - 50);
    EXPECT_EQ(*uk.parseDate(u"01.01.1987").value, QDate(1987, 1, 1)); // four digits as written
}

} // namespace
