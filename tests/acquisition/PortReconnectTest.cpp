/*
 * Checks how PortReconnect turns each reopen outcome into a Decision: whether to keep reading,
 * whether to show a box, how the lost state changes, and when to reopen next. A failure before the
 * port has ever opened stops reading with a box. After the port has worked, a failure keeps
 * reading, shows one box per outage, and slows reopening toward once a second. setEnabled(false)
 * turns all of this off, and restart() forgets that the port had worked.
 */
#include "PortReconnect.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vezha {
namespace {

using namespace std::chrono_literals;
using Decision = PortReconnect::Decision;

// Lets gtest print a Decision in failure messages; an empty connectionLost prints as "-" so it is
// not confused with false.
[[maybe_unused]] void PrintTo(const Decision& d, std::ostream* out) {
    *out << "{keepReading " << d.keepReading << ", showBox " << d.showBox << ", lost "
         << (d.connectionLost ? (*d.connectionLost ? "true" : "false") : "-") << ", next "
         << d.nextReopen.count() << " ms}";
}

// The steady case: reading goes on, no box, no change in the connection, and the next reopen comes
// in 100 ms.
const Decision keepOn{true, false, std::nullopt, 100ms};
const Decision stopWithBox{false, true, std::nullopt, 100ms};

// Outcomes of successive reopens in one run of reading: true opened, false failed.
std::vector<Decision> run(PortReconnect& reconnect, std::initializer_list<bool> outcomes) {
    std::vector<Decision> decisions;
    // Each call moves the reconnect's state on, so the outcomes must be fed in order.
    for (const bool ok : outcomes)
        decisions.push_back(ok ? reconnect.opened() : reconnect.failed());
    return decisions;
}

TEST(PortReconnect, firstOpenFailingStopsReadingWithTheBox) {
    PortReconnect reconnect;
    EXPECT_EQ(run(reconnect, {false}), std::vector<Decision>{stopWithBox});
    EXPECT_FALSE(reconnect.isConnectionLost());
}

TEST(PortReconnect, aWorkingPortThatFailsIsWaitedForWithOneBoxPerOutage) {
    PortReconnect reconnect;
    // The waits double from 250 ms to 500 ms and 1000 ms, then stay at 1000 ms; the first success
    // after that reports the connection back and returns to 100 ms.
    const std::vector<Decision> expected{
        keepOn,
        {true, true, true, 250ms},   // lost: the one box of this outage
        {true, false, {}, 500ms},    // still away: slower
        {true, false, {}, 1000ms},   //
        {true, false, {}, 1000ms},   // never slower than once a second
        {true, false, false, 100ms}, // back
        keepOn,
        {true, true, true, 250ms}, // worked again and failed again: a second box
    };
    EXPECT_EQ(run(reconnect, {true, false, false, false, false, true, true, false}), expected);
    // The last outcome was a failure after a success, so the connection is lost again.
    EXPECT_TRUE(reconnect.isConnectionLost());
}

TEST(PortReconnect, switchedOffKeepsTheOldBehaviourEverywhere) {
    PortReconnect reconnect;
    // Once disabled, even a port that has opened stops reading on its first failure.
    reconnect.setEnabled(false);
    EXPECT_EQ(run(reconnect, {true, true, false}),
              (std::vector<Decision>{keepOn, keepOn, stopWithBox}));
}

TEST(PortReconnect, aNewRunOfReadingForgetsThatThePortHadWorked) {
    PortReconnect reconnect;
    run(reconnect, {true, false});
    // Clears both the lost flag and the memory of an earlier open, so the next failure counts as a
    // first open.
    reconnect.restart();
    EXPECT_FALSE(reconnect.isConnectionLost());
    EXPECT_EQ(run(reconnect, {false}), std::vector<Decision>{stopWithBox});
}

} // namespace
} // namespace vezha
