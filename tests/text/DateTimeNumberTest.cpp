/*
 * Checks DateTimeNumber's day numbers. Day zero is 30 December 1899, so 1 January 1900 is 2, and
 * the time of day is a fraction, so 18:00 is 0.75. Each number must convert back to the same date
 * and time to the millisecond, including across midnight rounding.
 */
#include "DateTimeNumber.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace vezha;

TEST(DateTimeNumber, countsDaysFromTheLastDaysOf1899WithTheTimeAsFraction) {
    EXPECT_EQ(DateTimeNumber::fromDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(DateTimeNumber::fromDate(QDate(1900, 1, 1)), 2.0);
    EXPECT_EQ(DateTimeNumber::fromDate(QDate(2025, 1, 1)), 45658.0);
    // Dates before day zero count down into negative numbers.
    EXPECT_EQ(DateTimeNumber::fromDate(QDate(1899, 12, 29)), -1.0);
    EXPECT_EQ(DateTimeNumber::fromTime(QTime(0, 0)), 0.0);
    EXPECT_EQ(DateTimeNumber::fromTime(QTime(18, 0)), 0.75);
    // Even the last millisecond stays below 1, so a time alone never reaches the next day.
    EXPECT_LT(DateTimeNumber::fromTime(QTime(23, 59, 59, 999)), 1.0);
    EXPECT_DOUBLE_EQ(DateTimeNumber::fromDateTime(QDateTime(QDate(2025, 1, 1), QTime(6, 0))),
                     45658.25);
}

// Back from a number to the date and time it was made of, for the CSV export and the readout.
struct RoundTrip {
    const char* name;
    QDate date;
    QTime time;
};

class DateTimeNumberRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(DateTimeNumberRoundTrip, givesBackTheDateAndTheTimeToTheMillisecond) {
    const RoundTrip& c = GetParam();
    // The date and time parts are built separately and added, just as fromDateTime combines them.
    const double x = DateTimeNumber::fromDate(c.date) + DateTimeNumber::fromTime(c.time);
    // For "before1899", x = -1 + 0.75 = -0.25. toDate must round down to day -1 (29 December), not
    // toward zero, which would give day 0.
    EXPECT_EQ(DateTimeNumber::toDate(x), c.date);
    EXPECT_EQ(DateTimeNumber::toDateTime(x), QDateTime(c.date, c.time));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeNumberRoundTrip,
    ::testing::Values(RoundTrip{"zero", QDate(1899, 12, 30), QTime(0, 0)},
                      RoundTrip{"morning", QDate(2026, 12, 14), QTime(9, 0, 0)},
                      RoundTrip{"lastMillisecond", QDate(2026, 12, 14), QTime(23, 59, 59, 999)},
                      RoundTrip{"oneSecondPastMidnight", QDate(2026, 12, 15), QTime(0, 0, 1)},
                      RoundTrip{"odd", QDate(2024, 2, 29), QTime(13, 37, 42, 123)},
                      RoundTrip{"before1899", QDate(1899, 12, 29), QTime(18, 0)},
                      RoundTrip{"farFuture", QDate(9999, 12, 31), QTime(23, 59, 59)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTimeNumber, aFractionThatRoundsToTheNextMidnightIsTheNextDay) {
    // 46370 is 14 December 2026 (45658 for 1 January 2025 plus 712 days). The fraction is 0.2 ms
    // short of a whole day, so rounding to the millisecond gives 86,400,000 ms, which carries into
    // midnight of the 15th.
    const double x = 46370 + (86'400'000 - 0.2) / 86'400'000.0;
    EXPECT_EQ(DateTimeNumber::toDateTime(x), QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
}
