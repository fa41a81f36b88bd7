/*
 * Checks DateTimeNumber's day count, with 30.12.1899 as day 0 and earlier days negative, and the
 * time of day added as a fraction. For example, 18:00 is 0.75, and 1.1.2025 at 06:00 is 45658 +
 * 0.25.
 */
#include "recording/DateTimeNumber.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace vezha;

TEST(DateTimeNumber, countsDaysFromTheLastDaysOf1899WithTheTimeAsFraction) {
    EXPECT_EQ(DateTimeNumber::fromDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(DateTimeNumber::fromDate(QDate(1900, 1, 1)), 2.0);
    EXPECT_EQ(DateTimeNumber::fromDate(QDate(2025, 1, 1)), 45658.0);
    EXPECT_EQ(DateTimeNumber::fromDate(QDate(1899, 12, 29)), -1.0);
    EXPECT_EQ(DateTimeNumber::fromTime(QTime(0, 0)), 0.0);
    EXPECT_EQ(DateTimeNumber::fromTime(QTime(18, 0)), 0.75);
    // The last millisecond of a day stays below 1, so a time never rolls into the next day's
    // number.
    EXPECT_LT(DateTimeNumber::fromTime(QTime(23, 59, 59, 999)), 1.0);
    EXPECT_DOUBLE_EQ(DateTimeNumber::fromDateTime(QDateTime(QDate(2025, 1, 1), QTime(6, 0))),
                     45658.25);
}
