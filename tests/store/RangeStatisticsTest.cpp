// Statistics of a range of the graph's points: count, minimum and maximum with their x, mean, and
// the rate between the first and the last reading.
#include "RangeStatistics.h"

#include "DateTimeNumber.h"
#include "ShownReadings.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cmath>

using namespace vezha;

namespace {

const double kDay = DateTimeNumber::fromDate(QDate(2026, 12, 14));
double minute(double m) {
    return kDay + (9 * 60 + m) / 1440.0;
} // 09:00 + m minutes

// Five readings over four minutes.
SeriesRig fivePoints() {
    return {{minute(0), 1000},
            {minute(1), 1100},
            {minute(2), 900},
            {minute(3), 1300},
            {minute(4), 1200}};
}

constexpr double kAll = std::numeric_limits<double>::infinity();

// The figures are those expected: the x values to a double's precision, the rate to `tolerance`.
void expectFigures(const RangeStatistics& s, const RangeStatistics& expected, double tolerance) {
    ASSERT_EQ(s.count, expected.count);
    ASSERT_EQ(s.outOfRange, expected.outOfRange);
    if (expected.temperatures() == 0)
        return;
    EXPECT_EQ(s.minimum, expected.minimum);
    EXPECT_DOUBLE_EQ(s.minimumX, expected.minimumX);
    EXPECT_EQ(s.maximum, expected.maximum);
    EXPECT_DOUBLE_EQ(s.maximumX, expected.maximumX);
    EXPECT_DOUBLE_EQ(s.mean, expected.mean);
    ASSERT_EQ(s.ratePerMinute.has_value(), expected.ratePerMinute.has_value());
    if (expected.ratePerMinute) {
        EXPECT_NEAR(*s.ratePerMinute, *expected.ratePerMinute, tolerance);
    }
}

} // namespace

struct StatisticsCase {
    const char* name;
    double low;
    double high;
    qsizetype count;
    double minimum;
    double minimumX;
    double maximum;
    double maximumX;
    double mean;
    std::optional<double> rate;
};

class RangeStatisticsCases : public ::testing::TestWithParam<StatisticsCase> {};

TEST_P(RangeStatisticsCases, overFiveReadings) {
    const StatisticsCase& c = GetParam();
    RangeStatistics expected;
    expected.count = c.count;
    expected.minimum = c.minimum;
    expected.minimumX = c.minimumX;
    expected.maximum = c.maximum;
    expected.maximumX = c.maximumX;
    expected.mean = c.mean;
    expected.ratePerMinute = c.rate;
    // x is days near 46000: about 1e-11 of a day, which the rate feels.
    expectFigures(RangeStatistics::of(fivePoints().series(), c.low, c.high), expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RangeStatisticsCases,
    ::testing::Values(
        // 1000 -> 1200 in four minutes: 50 degrees a minute.
        StatisticsCase{"all", -kAll, kAll, 5, 900, minute(2), 1300, minute(3), 1100, 50.0},
        StatisticsCase{"exactEnds", minute(0), minute(4), 5, 900, minute(2), 1300, minute(3), 1100,
                       50.0},
        // 1100, 900, 1300: 1100 -> 1300 in two minutes.
        StatisticsCase{"middle", minute(0.5), minute(3.5), 3, 900, minute(2), 1300, minute(3), 1100,
                       100.0},
        StatisticsCase{"falling", minute(1), minute(2), 2, 900, minute(2), 1100, minute(1), 1000,
                       -200.0},
        StatisticsCase{"oneReading", minute(2.5), minute(3.5), 1, 1300, minute(3), 1300, minute(3),
                       1300, std::nullopt},
        StatisticsCase{"none", minute(4.5), minute(9), 0, 0, 0, 0, 0, 0, std::nullopt},
        StatisticsCase{"reversed", minute(4), minute(0), 0, 0, 0, 0, 0, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RangeStatistics, theFirstOfEqualExtremesGivesItsTime) {
    SeriesRig points;
    for (int i = 0; i < 4; ++i)
        points.add(minute(i), i % 2 ? 1500 : 800);
    const RangeStatistics s = RangeStatistics::of(points.series());
    EXPECT_DOUBLE_EQ(s.minimumX, minute(0));
    EXPECT_DOUBLE_EQ(s.maximumX, minute(1));
}

TEST(RangeStatistics, readingsOfOneTimeHaveNoRate) {
    const SeriesRig points{{minute(1), 900}, {minute(1), 1000}};
    const RangeStatistics s = RangeStatistics::of(points.series());
    EXPECT_EQ(s.count, 2);
    EXPECT_FALSE(s.ratePerMinute);
    EXPECT_EQ(s.mean, 950);
}

// 65535, nothing in the pyrometer's sight, is counted apart and is in no figure: not the highest,
// not in the mean, and neither the first nor the last reading of the rate.
TEST(RangeStatistics, nothingInSightIsCountedAndLeftOutOfTheFigures) {
    const SeriesRig points{{minute(0), 65535}, {minute(1), 1000}, {minute(2), 65535},
                           {minute(3), 1300},  {minute(4), 900},  {minute(5), 65535}};
    const RangeStatistics s = RangeStatistics::of(points.series());
    EXPECT_EQ(s.count, 6);
    EXPECT_EQ(s.outOfRange, 3);
    EXPECT_EQ(s.temperatures(), 3);
    EXPECT_EQ(s.maximum, 1300);
    EXPECT_DOUBLE_EQ(s.maximumX, minute(3));
    EXPECT_EQ(s.minimum, 900);
    EXPECT_DOUBLE_EQ(s.mean, (1000 + 1300 + 900) / 3.0);
    EXPECT_DOUBLE_EQ(s.firstX, minute(1));
    EXPECT_DOUBLE_EQ(s.lastX, minute(4));
    ASSERT_TRUE(s.ratePerMinute);
    EXPECT_NEAR(*s.ratePerMinute, (900 - 1000) / 3.0, 1e-6);

    const RangeStatistics none = RangeStatistics::of(SeriesRig{{minute(0), 65535}}.series());
    EXPECT_EQ(none.count, 1);
    EXPECT_EQ(none.outOfRange, 1);
    EXPECT_FALSE(none.ratePerMinute);
}

// Readings recorded one by one at the end: the figures taken in one at a time are those of a pass
// over them all.
TEST(RangeStatistics, takingInTheNextReadingEqualsAPassOverAll) {
    const std::vector<std::vector<qint32>> runs{{1000},
                                                {1000, 1000},
                                                {900, 1100, 800, 1200, 800, 1200},
                                                {1500, 1400, 1300},
                                                {5, -5, 5},
                                                {65535, 1000, 65535, 1100, 65535},
                                                {65535, 65535}};
    for (const auto& values : runs) {
        SeriesRig points;
        RangeStatistics step;
        for (std::size_t i = 0; i < values.size(); ++i) {
            points.add(minute(double(i == 1 ? 0 : i)), values[i]); // two of one time too
            step = step.withNext(points.series().x(qsizetype(i)), values[i]);
            const RangeStatistics all = RangeStatistics::of(points.series());
            expectFigures(step, all, 1e-9);
            EXPECT_DOUBLE_EQ(step.firstX, all.firstX);
            EXPECT_DOUBLE_EQ(step.lastX, all.lastX);
        }
    }
}
