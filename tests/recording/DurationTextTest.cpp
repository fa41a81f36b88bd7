/*
 * Tests DurationText. parse takes whole numbers, each followed by a lowercase h, m or s, with the
 * units in falling order and each used at most once. It returns nothing for spaces, signs,
 * fractions, other units or an amount too large. clock prints the hours without wrapping into
 * days, then minutes and seconds in two digits.
 */
#include "DurationText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

namespace vezha {
namespace {

using namespace std::chrono_literals;

struct Case {
    const char* text;
    std::optional<std::chrono::seconds> expected;
};
// Lets gtest name each case by its quoted text.
void PrintTo(const Case& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class DurationTextParse : public ::testing::TestWithParam<Case> {};

TEST_P(DurationTextParse, readsWholeNumbersWithUnitsInFallingOrder) {
    EXPECT_EQ(DurationText::parse(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, DurationTextParse,
                         ::testing::Values(Case{"1s", 1s}, Case{"90s", 90s}, Case{"5m", 5min},
                                           Case{"50m", 50min}, Case{"1m30s", 90s}, Case{"8h", 8h},
                                           Case{"1h2m3s", 3723s}, Case{"0s", 0s}, Case{"", {}},
                                           Case{"5", {}}, Case{"s", {}}, Case{"1.5s", {}},
                                           Case{"-1s", {}}, Case{"1 s", {}}, Case{"5m1h", {}},
                                           Case{"1s1s", {}}, Case{"1d", {}}, Case{"1S", {}},
                                           Case{"99999999999s", {}}));

TEST(DurationTextClock, showsHoursMinutesAndSeconds) {
    EXPECT_EQ(DurationText::clock(0s), "0:00:00");
    EXPECT_EQ(DurationText::clock(3723s), "1:02:03");
    // Thirty hours stay as hours rather than wrapping into a day.
    EXPECT_EQ(DurationText::clock(30h), "30:00:00");
}

} // namespace
} // namespace vezha
