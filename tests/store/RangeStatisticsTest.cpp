// Statistics of a range of the graph's points: count, minimum and maximum with their x, mean, and
// the rate of change, the least-squares slope through the readings.
#include "RangeStatistics.h"

#include "DateTimeNumber.h"
#include "ShownReadings.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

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
        // The line through 1000, 1100, 900, 1300, 1200 a minute apart rises 60 a minute (its
        // ends alone would say 50).
        StatisticsCase{"all", -kAll, kAll, 5, 900, minute(2), 1300, minute(3), 1100, 60.0},
        StatisticsCase{"exactEnds", minute(0), minute(4), 5, 900, minute(2), 1300, minute(3), 1100,
                       60.0},
        // 1100, 900, 1300: 200 over two minutes.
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
    EXPECT_NEAR(*s.ratePerMinute, -50.0 / 7, 1e-6); // the line through 1000, 1300, 900 at 1, 3, 4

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

namespace {

struct SlopeCase {
    const char* name;
    int seconds;                      // one reading a second for so long
    std::function<double(double)> at; // the temperature `minutes` after the first reading
    double startDay = kDay;           // where x begins
};
void PrintTo(const SlopeCase& c, std::ostream* out) {
    *out << c.name;
}

// A plain two-pass fit in minutes from the first reading, for comparison.
double fittedSlope(const std::vector<double>& minutes, const std::vector<double>& values) {
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        mx += minutes[i];
        my += values[i];
    }
    mx /= double(minutes.size());
    my /= double(minutes.size());
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        sxx += (minutes[i] - mx) * (minutes[i] - mx);
        sxy += (minutes[i] - mx) * (values[i] - my);
    }
    return sxy / sxx;
}

} // namespace

class RangeStatisticsSlope : public ::testing::TestWithParam<SlopeCase> {};

// The rate is the slope of the line that fits the readings best, over the whole range and
// reading by reading alike, whether the readings lie near the date-time zero or far from it.
TEST_P(RangeStatisticsSlope, isTheLeastSquaresLine) {
    const SlopeCase& c = GetParam();
    SeriesRig points;
    RangeStatistics step;
    std::vector<double> minutes, values;
    for (int i = 0; i < c.seconds; ++i) {
        const double m = i / 60.0;
        const auto value = qint32(std::lround(c.at(m)));
        points.add(c.startDay + i / 86400.0, value);
        step = step.withNext(points.series().x(i), value);
        minutes.push_back(m);
        values.push_back(value);
    }
    const double expected = fittedSlope(minutes, values);
    const RangeStatistics all = RangeStatistics::of(points.series());
    ASSERT_TRUE(all.ratePerMinute);
    ASSERT_TRUE(step.ratePerMinute);
    EXPECT_NEAR(*all.ratePerMinute, expected, 1e-6);
    EXPECT_NEAR(*step.ratePerMinute, expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, RangeStatisticsSlope,
    ::testing::Values(
        SlopeCase{"rampOfSixAMinute", 600, [](double m) { return 400 + 6 * m; }},
        SlopeCase{"fallingFast", 120, [](double m) { return 1500 - 250 * m; }},
        SlopeCase{"noisyRamp", 300,
                  [](double m) { return 800 + 6 * m + (int(m * 60) % 2 ? 3 : -3); }},
        // Up 600 over ten minutes, down again in two: first and last are equal.
        SlopeCase{"riseAndQuench", 721,
                  [](double m) { return m <= 10 ? 400 + 60 * m : 1000 - 300 * (m - 10); }},
        // Eleven days of readings a second, near the date-time zero and far from it.
        SlopeCase{"longRunNearZero", 1'000'000, [](double m) { return 20 + 0.05 * m; }, 0.0},
        SlopeCase{"longRunToday", 1'000'000, [](double m) { return 20 + 0.05 * m; }}),
    [](const auto& info) { return std::string(info.param.name); });

// On a view that rose and fell back to where it began, the first and last readings say the
// temperature stood still; the fitted line says where most of the time went.
TEST(RangeStatistics, aRiseAndQuenchIsNoStandstill) {
    SeriesRig points;
    for (int m = 0; m <= 12; ++m)
        points.add(minute(m), m <= 10 ? 400 + 60 * m : 1000 - 300 * (m - 10));
    const RangeStatistics s = RangeStatistics::of(points.series());
    ASSERT_TRUE(s.ratePerMinute);
    EXPECT_GT(*s.ratePerMinute, 20);
    EXPECT_EQ(s.firstY, 400);
}
