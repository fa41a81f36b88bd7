// A stop asked for from a thread that must not return before the program's work has ended (the
// Windows console's handler, a service's control handler).
#include "StopSignals.h"

#include "QtPrinters.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace vezha;
using namespace std::chrono_literals;
using Stop = StopSignals::Stop;

namespace {

// Whether the event loop delivered a stop, running it meanwhile.
bool stopDelivered(const QString& asked) {
    return waitUntil([&] {
        QCoreApplication::processEvents();
        return !asked.isEmpty();
    });
}

TEST(StopSignals, aStopWaitsUntilTheWorkHasEndedAndNoLonger) {
    auto stop = std::make_unique<StopSignals>();
    QString asked;
    QObject::connect(stop.get(), &StopSignals::stopRequested,
                     [&](const QString& what) { asked = what; });
    std::atomic<int> outcome = -1;
    std::thread closing([&] { outcome = int(StopSignals::stopAndWait("консоль закрито", 60s)); });
    ASSERT_TRUE(stopDelivered(asked));
    EXPECT_EQ(asked, "консоль закрито");
    EXPECT_EQ(outcome, -1) << "returned before the work had ended";
    stop.reset(); // the program's work is over
    closing.join();
    EXPECT_EQ(outcome, int(Stop::Ended));
}

TEST(StopSignals, aWorkThatDoesNotEndInTimeIsLeftAtTheLimit) {
    StopSignals stop;
    QString asked;
    QObject::connect(&stop, &StopSignals::stopRequested,
                     [&](const QString& what) { asked = what; });
    // On this thread the event loop cannot run meanwhile: the work surely goes on.
    EXPECT_EQ(StopSignals::stopAndWait("Ctrl+Break", 100ms), Stop::TimedOut);
    ASSERT_TRUE(stopDelivered(asked)) << "the stop was asked for all the same";
}

TEST(StopSignals, withNoProgramToStopNothingIsWaitedFor) {
    { StopSignals gone; }
    EXPECT_EQ(StopSignals::stopAndWait("Ctrl+C", 60s), Stop::NothingToStop);
}

} // namespace
