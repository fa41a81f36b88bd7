#include "GraphSeries.h"

#include "DateSeparatorRule.h"
#include "ShownReadings.h"
#include "TextFormats.h"

#include <gtest/gtest.h>

#include <random>

using namespace vezha;

namespace {

class GraphSeriesTest : public testing::Test {
protected:
    DateSeparatorRule rule;
    TextFormats formats{{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule};
    ShownReadings shown{formats};
    Readings& readings = shown.readings;
    GraphSeries& series = shown.graph;
};

TEST_F(GraphSeriesTest, keepsPointsInXOrderWithTheirLabelsAndColours) {
    int lastInserted = -1;
    QObject::connect(&series, &GraphSeries::inserted, [&](int i) { lastInserted = i; });
    readings.append(ShownReadings::at(46000.5, 1000));
    readings.append(ShownReadings::at(46000.75, 1100, true));
    EXPECT_EQ(lastInserted, 1);
    readings.append(ShownReadings::at(46000.625, 1050));
    EXPECT_EQ(lastInserted, 1);
    readings.append(ShownReadings::at(46000.625, 1060, true)); // equal x goes after the earlier
    EXPECT_EQ(lastInserted, 2);
    ASSERT_EQ(series.count(), 4);
    EXPECT_EQ(shown.labels(),
              (QStringList{"12:00:00", "15:00:00", "09.12.2025 15:00:00", "09.12.2025 18:00:00"}));
    EXPECT_EQ(series.colour(0), GraphSeries::SeriesColour);
    EXPECT_EQ(series.colour(2), GraphSeries::Blue);
    EXPECT_EQ(series.y(1), 1050);
    EXPECT_EQ(series.y(3), 1100);
    // The list keeps the order they came in.
    EXPECT_EQ(shown.display.lines(), (QStringList{"12:00:00   -   1000", "18:00:00   -   1100",
                                                  "15:00:00   -   1050", "15:00:00   -   1060"}));
    readings.clear();
    EXPECT_EQ(series.count(), 0);
}

TEST_F(GraphSeriesTest, aWholeSetIsSortedStably) {
    Readings::Set set;
    for (auto [x, y] : {std::pair{3.0, 1}, {1.0, 2}, {3.0, 3}, {2.0, 4}})
        set.readings.push_back(ShownReadings::at(x, y));
    readings.replace(std::move(set));
    std::vector<double> ys;
    for (qsizetype i = 0; i < series.count(); ++i)
        ys.push_back(series.y(i));
    EXPECT_EQ(ys, (std::vector<double>{2, 4, 1, 3}));
    EXPECT_EQ(series.indexRange(2, 3).first, 1);
    EXPECT_EQ(series.indexRange(2, 3).last, 4);
    EXPECT_TRUE(series.indexRange(3.5, 9).empty());
}

// The extents of runs of the series' points, put together from blocks, against those found by
// going through the points.
void expectExtentsOfRuns(const GraphSeries& series, std::mt19937& random) {
    const qsizetype n = series.count();
    std::uniform_int_distribution<qsizetype> place(0, n);
    for (int trial = 0; trial < 400; ++trial) {
        qsizetype a = place(random);
        qsizetype b = place(random);
        if (trial < 20) { // short runs and runs at the ends too
            a = trial * 3;
            b = n - trial * 5;
        }
        if (a > b)
            std::swap(a, b);
        if (a == b)
            continue;
        Extent expected;
        for (qsizetype i = a; i < b; ++i)
            expected.add(series.at(i));
        const Extent got = series.extent(a, b);
        ASSERT_EQ(got.minimum, expected.minimum) << a << ".." << b;
        ASSERT_EQ(got.maximum, expected.maximum) << a << ".." << b;
        ASSERT_EQ(got.kinds, expected.kinds) << a << ".." << b;
    }
}

// After a whole set, after readings added one by one across block edges, and after one out of
// order.
TEST_F(GraphSeriesTest, extentsOfAnyRunAreThoseOfItsPoints) {
    std::mt19937 random(7);
    std::uniform_int_distribution<qint32> value(-5000, 5000);
    Readings::Set set;
    for (int i = 0; i < 70'000; ++i)
        set.readings.push_back(ShownReadings::at(46000 + i / 86400.0, value(random), i % 3 == 0));
    readings.replace(std::move(set));
    for (int i = 70'000; i < 74'200; ++i)
        readings.append(ShownReadings::at(46000 + i / 86400.0, value(random)));
    readings.append(ShownReadings::at(45999, 9999)); // before all: a sort again
    expectExtentsOfRuns(series, random);
    EXPECT_EQ(series.y(0), 9999);
}

// A whole set in order until its last reading, which is earlier than all: what was gathered while
// the set seemed in order does not stay in the extents or the outages.
TEST_F(GraphSeriesTest, aWholeSetOutOfOrderOnlyAtItsEndIsIndexedInXOrder) {
    std::mt19937 random(11);
    std::uniform_int_distribution<qint32> value(-5000, 5000);
    Readings::Set set;
    for (int i = 0; i < 10'000; ++i) // a second apart, with a minute's outage before the 3000th
        set.readings.push_back(
            ShownReadings::at(46000 + (i + (i >= 3000 ? 60 : 0)) / 86400.0, value(random)));
    set.readings.push_back(ShownReadings::at(45999, 9999));
    readings.replace(std::move(set));
    ASSERT_EQ(series.count(), 10'001);
    EXPECT_EQ(series.y(0), 9999);
    EXPECT_EQ(series.gaps().after(), (std::vector<quint32>{1, 3001}));
    EXPECT_EQ(series.gaps().medianStepMs(), 1000);
    expectExtentsOfRuns(series, random);
}

} // namespace
