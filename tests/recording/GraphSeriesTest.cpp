/*
 * Tests that GraphSeries keeps its points sorted by x. add places each point after any with the
 * same x and reports its index through inserted. setPoints sorts a whole list stably, keeping
 * equal-x points in their given order.
 */
#include "recording/GraphSeries.h"

#include <gtest/gtest.h>

using vezha::GraphPoint;
using vezha::GraphSeries;

TEST(GraphSeries, keepsPointsInXOrderWithTheirLabelsAndColours) {
    GraphSeries series;
    int lastInserted = -1;
    QObject::connect(&series, &GraphSeries::inserted, [&](int i) { lastInserted = i; });
    series.add({0.5, 1000, "a", GraphPoint::SeriesColour});
    series.add({0.7, 1100, "c", GraphPoint::Blue});
    series.add({0.6, 1050, "b", GraphPoint::SeriesColour});
    // "b" at 0.6 goes between "a" at 0.5 and "c" at 0.7, so it is inserted at index 1.
    EXPECT_EQ(lastInserted, 1);
    series.add({0.6, 1060, "b2", GraphPoint::Blue}); // equal x goes after the earlier one
    ASSERT_EQ(series.count(), 4);
    const auto& p = series.points();
    EXPECT_EQ(p[0].label, "a");
    EXPECT_EQ(p[1].label, "b");
    EXPECT_EQ(p[2].label, "b2");
    EXPECT_EQ(p[2].colour, GraphPoint::Blue);
    EXPECT_EQ(p[3].label, "c");
    EXPECT_EQ(p[3].y, 1100);
    series.clear();
    EXPECT_EQ(series.count(), 0);
}

TEST(GraphSeries, setPointsSortsAWholeFileStably) {
    GraphSeries series;
    // Points given as x, y and label only.
    series.setPoints({{3, 1, "x"}, {1, 2, "y"}, {3, 3, "z"}, {2, 4, "w"}});
    QStringList labels;
    for (const auto& p : series.points())
        labels << p.label;
    // "x" and "z" share x = 3 and keep their given order after "y" at 1 and "w" at 2.
    EXPECT_EQ(labels, (QStringList{"y", "w", "x", "z"}));
}
