/*
 * Replays frame arrivals, and optionally a lost connection, at millisecond offsets from the start
 * of a run of reading, then asks ReadingFreshness for its state. From the cases, state is Waiting
 * before any frame while under 2000 ms, Stale at 2000 ms without a frame or since the last one,
 * and Fresh otherwise. After forget() the state is Stale until a later frame arrives.
 */
#include "ReadingFreshness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vezha {
namespace {

using namespace std::chrono_literals;
using State = ReadingFreshness::State;
using Ms = std::chrono::milliseconds;

// What happens, in milliseconds after the start of the run of reading, and the state asked for.
struct Case {
    std::string name;
    std::vector<Ms> frames;
    std::optional<Ms> forgetAt; // the connection is lost at that moment
    Ms askedAt;
    State expected;
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ReadingFreshnessTest : public ::testing::TestWithParam<Case> {};

TEST_P(ReadingFreshnessTest, tellsFreshWaitingAndStale) {
    const Case& c = GetParam();
    const ReadingFreshness::TimePoint start{1h};
    ReadingFreshness freshness;
    freshness.start(start);
    bool forgotten = false;
    // forget may be reached both inside the frame loop and after it; the flag keeps it to a single
    // call.
    const auto forgetOnce = [&] {
        if (!forgotten)
            freshness.forget();
        forgotten = true;
    };
    for (const Ms frame : c.frames) {
        // Forgets before the first frame at or after forgetAt, so events reach the object in time
        // order.
        if (c.forgetAt && *c.forgetAt <= frame)
            forgetOnce();
        freshness.frameArrived(start + frame);
    }
    // Covers a forgetAt later than every frame.
    if (c.forgetAt)
        forgetOnce();
    EXPECT_EQ(freshness.state(start + c.askedAt), c.expected);
    // isFresh must agree with state() being Fresh.
    EXPECT_EQ(freshness.isFresh(start + c.askedAt), c.expected == State::Fresh);
}

// For example, with frames at 100 and 500 ms, a question at 2499 ms is 1999 ms after the last
// frame and gives Fresh; at 2500 ms it is 2000 ms and gives Stale.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingFreshnessTest,
    ::testing::Values(
        Case{"noFrameYetWithinTheLimit", {}, {}, 1999ms, State::Waiting},
        Case{"noFrameAtAllForTheLimit", {}, {}, 2000ms, State::Stale},
        Case{"frameJustNow", {100ms}, {}, 100ms, State::Fresh},
        Case{"lastFrameJustUnderTheLimitAgo", {100ms, 500ms}, {}, 2499ms, State::Fresh},
        Case{"lastFrameExactlyTheLimitAgo", {100ms, 500ms}, {}, 2500ms, State::Stale},
        Case{"framesAgainAfterSilence", {100ms, 6000ms}, {}, 6100ms, State::Fresh},
        Case{"connectionLostRightAfterAFrame", {100ms}, 150ms, 200ms, State::Stale},
        Case{"framesAfterTheConnectionCameBack", {100ms, 3000ms}, 50ms, 3100ms, State::Fresh}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace vezha
