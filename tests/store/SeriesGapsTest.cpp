// Outages in a run of readings: the median step, and the gaps it makes (more than three times the
// median step and at least five seconds), whole or as readings come.
#include "SeriesGaps.h"

#include "GraphSeries.h"
#include "ShownReadings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace vezha;

namespace {

// The readings of a run starting at 09:00 of a day, each step in milliseconds.
std::vector<Reading> readingsAfter(const std::vector<qint64>& steps) {
    std::vector<Reading> readings;
    qint64 at = 46'000LL * Reading::kMsecsPerDay + 9 * 3'600'000LL;
    const auto add = [&] {
        Reading r;
        r.day = qint32(at / Reading::kMsecsPerDay);
        r.msOfDay = quint32(at % Reading::kMsecsPerDay);
        r.value = 1000;
        readings.push_back(r);
    };
    add();
    for (const qint64 step : steps) {
        at += step;
        add();
    }
    return readings;
}

std::vector<qint64> repeated(qint64 step, int times) {
    return std::vector<qint64>(std::size_t(times), step);
}

std::vector<qint64> operator+(std::vector<qint64> a, const std::vector<qint64>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

SeriesGaps gapsOf(const std::vector<Reading>& readings) {
    SeriesGaps gaps;
    gaps.rebuild(qsizetype(readings.size()),
                 [&](qsizetype i) -> const Reading& { return readings[std::size_t(i)]; });
    return gaps;
}

// What the rule says, worked out plainly: the exact median, then every step against it.
std::vector<quint32> expectedGaps(const std::vector<Reading>& readings) {
    std::vector<qint64> steps;
    for (std::size_t i = 1; i < readings.size(); ++i)
        steps.push_back(SeriesGaps::stepMs(readings[i - 1], readings[i]));
    if (steps.empty())
        return {};
    std::vector<qint64> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    const qint64 median = sorted[(sorted.size() - 1) / 2];
    std::vector<quint32> gaps;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i] >= 5000 && steps[i] > 3 * median)
            gaps.push_back(quint32(i + 1));
    return gaps;
}

} // namespace

struct GapCase {
    const char* name;
    std::vector<qint64> steps;
    qint64 median;
    std::vector<quint32> after; // the readings that come after a gap
};

class GapRule : public ::testing::TestWithParam<GapCase> {};

TEST_P(GapRule, breaksOnlyWhereTheStepIsAnOutage) {
    const GapCase& c = GetParam();
    const SeriesGaps gaps = gapsOf(readingsAfter(c.steps));
    // Exact under 8.192 s, within a bucket's width above.
    EXPECT_NEAR(double(gaps.medianStepMs()), double(c.median), double(c.median) / 4096);
    EXPECT_EQ(gaps.after(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GapRule,
    ::testing::Values(
        GapCase{"noReadingsApart", {}, 0, {}},
        GapCase{"regularEverySecond", repeated(1000, 50), 1000, {}},
        // The timer's jitter is no outage.
        GapCase{"jitteredEverySecond", repeated(997, 10) + repeated(1015, 10), 997, {}},
        GapCase{"oneOutageOfTenMinutes",
                repeated(1000, 20) + std::vector<qint64>{600'000} + repeated(1000, 20),
                1000,
                {21}},
        // More than three steps long, but under five seconds: a short hiccup is bridged.
        GapCase{
            "underFiveSeconds", repeated(1000, 9) + std::vector<qint64>{4999, 5000}, 1000, {11}},
        // At least five seconds, but not more than three steps long.
        GapCase{"exactlyThreeSteps",
                repeated(2000, 9) + std::vector<qint64>{6000, 6001} + repeated(2000, 9),
                2000,
                {11}},
        GapCase{"everyMinute",
                repeated(60'000, 9) + std::vector<qint64>{150'000, 200'000} + repeated(60'000, 9),
                60'000,
                {11}},
        // Readings taken by hand, now and then: the usual step is long and uneven, so only
        // what is far longer than it counts.
        GapCase{"onDemand",
                {12'000, 40'000, 25'000, 60'000, 18'000, 74'000, 76'000, 900'000},
                40'000,
                {8}},
        // Readings by hand between timed ones make short steps and pull the median down a
        // little; the timer's step still rules.
        GapCase{"manualAmongTimed",
                {5000, 300, 4700, 5000, 200, 4800, 400, 4600, 5000, 14'500},
                4700,
                {10}},
        // The lower of the two middle steps: their mean, 3 s, would make 7 s no gap.
        GapCase{"evenCount", {1000, 1000, 2000, 4000, 7000, 7000}, 2000, {5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// Longer steps share buckets: their median is within a few parts in ten thousand.
TEST(SeriesGaps, aLongMedianStepIsCloseToIt) {
    for (const qint64 step : {8192LL, 9000LL, 300'000LL, 3'000'000LL, 86'400'000LL}) {
        const SeriesGaps gaps = gapsOf(readingsAfter(repeated(step, 5)));
        EXPECT_NEAR(double(gaps.medianStepMs()), double(step), double(step) / 4096) << step;
    }
}

// Readings added at the end, one at a time or many at once, give the gaps of the whole run, also
// while the median moves over the threshold of five seconds and back.
TEST(SeriesGaps, readingsAddedAtTheEndGiveTheGapsOfTheWholeRun) {
    std::mt19937 random(11);
    std::vector<qint64> steps;
    std::uniform_int_distribution<int> kind(0, 99);
    std::uniform_int_distribution<qint64> jitter(-30, 30);
    for (int i = 0; i < 3000; ++i) {
        const int k = kind(random);
        const int phase = (i / 500) % 3; // every second, every three seconds, mixed
        qint64 step = phase == 0 ? 1000 : phase == 1 ? 3000 : (i % 2 ? 1000 : 4000);
        if (k < 3)
            step = 5000 + 1000 * k;
        else if (k < 5)
            step = 60'000 * (k - 1);
        steps.push_back(step + jitter(random));
    }
    const std::vector<Reading> all = readingsAfter(steps);
    const auto at = [&](qsizetype i) -> const Reading& { return all[std::size_t(i)]; };
    SeriesGaps gaps;
    gaps.rebuild(0, at);
    std::uniform_int_distribution<qsizetype> batch(1, 40);
    qsizetype count = 0;
    while (count < qsizetype(all.size())) {
        const qsizetype first = count;
        count =
            std::min<qsizetype>(qsizetype(all.size()), count + (count < 1500 ? 1 : batch(random)));
        gaps.appended(first, count, at);
        const std::vector<Reading> sofar(all.begin(), all.begin() + count);
        ASSERT_EQ(gaps.after(), expectedGaps(sofar)) << count;
    }
}

TEST(SeriesGaps, countsTheGapsBetweenReadingsOfARange) {
    // Gaps before readings 3 and 6.
    const std::vector<Reading> readings =
        readingsAfter({1000, 1000, 60'000, 1000, 1000, 60'000, 1000, 1000, 1000, 1000});
    const SeriesGaps gaps = gapsOf(readings);
    ASSERT_EQ(gaps.after(), (std::vector<quint32>{3, 6}));
    EXPECT_EQ(gaps.within(0, 11), 2);
    EXPECT_EQ(gaps.within(2, 4), 1); // readings 2 and 3, the gap between them
    EXPECT_EQ(gaps.within(3, 6), 0); // starts after one and ends before the next
    EXPECT_EQ(gaps.within(3, 7), 1);
    EXPECT_EQ(gaps.within(3, 3), 0);
}

// The series keeps its gaps with its points: recorded at the end, one sorted before the rest,
// a whole file.
TEST(SeriesGaps, theGraphSeriesKeepsThemWithItsPoints) {
    SeriesRig rig;
    const double day = 46000;
    const auto second = [&](int s) { return day + s / 86400.0; };
    for (int s = 0; s < 10; ++s)
        rig.add(second(s), 1000);
    rig.add(second(600), 1000); // ten minutes later
    EXPECT_EQ(rig.series().gaps().after(), (std::vector<quint32>{10}));
    rig.shown.readings.append(ShownReadings::at(second(-120), 900)); // before all: sorted in
    EXPECT_EQ(rig.series().gaps().after(), (std::vector<quint32>{1, 11}));
    rig.shown.readings.clear();
    EXPECT_TRUE(rig.series().gaps().after().empty());
}
