// A reference run laid on the readings: its temperature at a time since its first reading, and
// how far the readings of a range stray from it.
#include "ReferenceRun.h"
#include "ReferenceDeviation.h"

#include "DateTimeNumber.h"
#include "ShownReadings.h"

#include <QDate>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace vezha;

namespace {

constexpr double kSecond = 1.0 / 86400;
// The reference was run on another day than the readings it is compared with.
const double kReferenceStart = DateTimeNumber::fromDate(QDate(2026, 11, 2)) + 8.0 / 24;
const double kGraphStart = DateTimeNumber::fromDate(QDate(2026, 12, 14)) + 21.5 / 24;

// Every ten seconds, with 65535 at 30 s and an outage from 40 s to 120 s; given out of order, as
// a file may hold them.
ReferenceRun referenceRun(const TextFormats& formats) {
    const std::pair<int, qint32> points[] = {{40, 1200},  {0, 1000},   {10, 1100},  {20, 1050},
                                             {30, 65535}, {120, 1300}, {130, 1310}, {140, 1320}};
    std::vector<Reading> readings;
    for (const auto& [second, value] : points)
        readings.push_back(ShownReadings::at(kReferenceStart + second * kSecond, value, true));
    return ReferenceRun(formats, std::move(readings));
}

struct ReferenceValueCase {
    double second; // since the first reading
    std::optional<double> value;
};

const ReferenceValueCase kValues[] = {
    {-1, std::nullopt},    // before the reference began
    {0, 1000},             // its first reading
    {5, 1050},             // halfway along a straight line
    {10, 1100},            // a reading of its own
    {15, 1075},            // going down
    {25, std::nullopt},    // next to nothing in sight
    {30, std::nullopt},    // nothing in sight itself
    {80, std::nullopt},    // inside an outage: it may have been anything
    {120, 1300},           // the first reading after the outage
    {127.5, 1307.5},       //
    {140, 1320},           // its last reading
    {140.5, std::nullopt}, // after it ended
};

} // namespace

TEST(ReferenceRunTest, givesTheStraightLineBetweenItsReadingsAndNothingWhereItHasNoTemperature) {
    SeriesRig rig;
    const ReferenceRun run = referenceRun(rig.formats);
    ASSERT_EQ(run.count(), 8);
    EXPECT_DOUBLE_EQ(run.firstX(), kReferenceStart);
    ReferenceRun::Cursor cursor(run); // the walk along it agrees with the search
    for (const ReferenceValueCase& c : kValues) {
        SCOPED_TRACE(c.second);
        const std::optional<double> searched = run.valueAfter(c.second * kSecond);
        const std::optional<double> walked = cursor.valueAfter(c.second * kSecond);
        ASSERT_EQ(searched.has_value(), c.value.has_value());
        ASSERT_EQ(walked.has_value(), c.value.has_value());
        if (c.value) {
            EXPECT_NEAR(*searched, *c.value, 1e-6);
            EXPECT_NEAR(*walked, *c.value, 1e-6);
        }
    }
}

TEST(ReferenceRunTest, anEmptyRunGivesNothing) {
    SeriesRig rig;
    const ReferenceRun run(rig.formats, {});
    EXPECT_TRUE(run.isEmpty());
    EXPECT_FALSE(run.valueAfter(0).has_value());
    EXPECT_FALSE(ReferenceRun::Cursor(run).valueAfter(0).has_value());
}

// Readings taken weeks later at other times of day: compared at the same time since the first.
TEST(ReferenceDeviationTest, theLargestDeviationInARangeIsTheReadingLessTheReferenceThen) {
    SeriesRig rig;
    const ReferenceRun run = referenceRun(rig.formats);
    const auto at = [](double second) { return kGraphStart + second * kSecond; };
    //                    0 s: +3     5 s: -12     10 s: +8       25 s: none   30 s: skipped
    SeriesRig graph{{at(0), 1003},
                    {at(5), 1038},
                    {at(10), 1108},
                    {at(25), 900},
                    {at(30), 65535},
                    // 125 s: +10, 200 s: beyond the reference
                    {at(125), 1315},
                    {at(200), 500}};

    const ReferenceDeviation all = ReferenceDeviation::of(graph.series(), run, at(0));
    EXPECT_EQ(all.compared, 4);
    EXPECT_NEAR(all.largest, -12, 1e-6);
    EXPECT_DOUBLE_EQ(all.largestX, at(5));

    // A view from 8 s on: the largest there is above the reference.
    const ReferenceDeviation later =
        ReferenceDeviation::of(graph.series(), run, at(0), at(8), at(300));
    EXPECT_EQ(later.compared, 2);
    EXPECT_NEAR(later.largest, 10, 1e-6);
    EXPECT_DOUBLE_EQ(later.largestX, at(125));

    // Nothing the reference covers in view.
    EXPECT_EQ(ReferenceDeviation::of(graph.series(), run, at(0), at(150), at(300)).compared, 0);
}
