// Marks on the edges of the graph for readings beyond its value range: which side, one per pixel
// column and side, standing for the farthest reading.
#include "EdgeMarkers.h"

#include <gtest/gtest.h>

using namespace vezha;

namespace {

Extent extent(qint32 low, qint32 high, quint8 kinds = Extent::Opened) {
    Extent e;
    e.minimum = low;
    e.maximum = high;
    e.kinds = kinds;
    return e;
}

using Edge = EdgeMarkers::Edge;
using Marker = EdgeMarkers::Marker;

struct Column {
    double pixel;
    Extent extent;
};

} // namespace

struct MarkerCase {
    const char* name;
    std::vector<Column> columns;
    std::vector<Marker> markers;
};

class EdgeMarkerSelection : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(EdgeMarkerSelection, marksWhatLiesBeyondTheRange) {
    const MarkerCase& c = GetParam();
    EdgeMarkers marks(412, 2000);
    for (const Column& column : c.columns)
        marks.add(column.pixel, column.extent);
    EXPECT_EQ(marks.markers(), c.markers);
}

constexpr quint8 kBoth = Extent::Opened | Extent::Recorded;

INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeMarkerSelection,
    ::testing::Values(
        MarkerCase{"none", {{10, extent(412, 2000)}, {11, extent(1000, 1000)}}, {}},
        MarkerCase{"above", {{10, extent(65535, 65535)}}, {{10, Edge::Top, 65535, Extent::Opened}}},
        MarkerCase{"below",
                   {{10, extent(300, 300, Extent::Recorded)}},
                   {{10, Edge::Bottom, 300, Extent::Recorded}}},
        // A column whose readings go beyond both edges has a mark on each.
        MarkerCase{"bothEdgesOfAColumn",
                   {{10, extent(0, 65535)}},
                   {{10, Edge::Top, 65535, Extent::Opened}, {10, Edge::Bottom, 0, Extent::Opened}}},
        // Single readings that fall in one pixel column make one mark a side, standing for the
        // farthest; the kinds of all of them.
        MarkerCase{"mergedPerColumn",
                   {{10, extent(2100, 2100)},
                    {10, extent(300, 300)},
                    {10, extent(65535, 65535, Extent::Recorded)},
                    {10, extent(2500, 2500)},
                    {10, extent(100, 100)},
                    {11, extent(2100, 2100)}},
                   {{10, Edge::Top, 65535, kBoth},
                    {10, Edge::Bottom, 100, Extent::Opened},
                    {11, Edge::Top, 2100, Extent::Opened}}},
        MarkerCase{
            "inRangeBetween",
            {{10, extent(2001, 2001)}, {11, extent(1000, 1000)}, {12, extent(411, 411)}},
            {{10, Edge::Top, 2001, Extent::Opened}, {12, Edge::Bottom, 411, Extent::Opened}}},
        MarkerCase{"emptyExtent", {{10, Extent{}}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A zoomed value axis marks what lies beyond its own range.
TEST(EdgeMarkers, followTheVisibleRange) {
    EdgeMarkers marks(1000, 1100);
    marks.add(3, extent(900, 1050));
    marks.add(4, extent(1050, 1200));
    EXPECT_EQ(marks.markers(), (std::vector<Marker>{{3, Edge::Bottom, 900, Extent::Opened},
                                                    {4, Edge::Top, 1200, Extent::Opened}}));
}
