// The alarm of the rate of change: judged on the readings recorded, over a window of time, up and
// down alike, and heard beside the temperature's own alarm.
#include "RateMonitor.h"
#include "AlarmText.h"
#include "AlarmWatch.h"
#include "FakeClock.h"
#include "ReadingLoop.h"
#include "SerialDeviceFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace vezha;
using namespace std::chrono_literals;

namespace {

const QDateTime kStart(QDate(2026, 12, 15), QTime(10, 0, 0));

AlarmLimits rateLimits(int maxRate, std::chrono::seconds window = 60s) {
    AlarmLimits l;
    l.maxRate = maxRate;
    l.rateWindow = window;
    return l;
}

struct RateCase {
    const char* name;
    AlarmLimits limits;
    std::function<int(int)> valueAt; // the reading recorded `second` seconds after the start
    // Every change, as "second keyword value".
    std::vector<std::string> changes;
};
void PrintTo(const RateCase& c, std::ostream* out) {
    *out << c.name;
}

// A ramp of 30 °C a minute (a degree every two seconds) for two minutes, then level.
int upThenLevel(int second) {
    return 1000 + std::min(second, 120) / 2;
}

} // namespace

class RateMonitorTable : public ::testing::TestWithParam<RateCase> {};

// A reading a second for three minutes and more.
TEST_P(RateMonitorTable, raisesAndEndsTheAlarmAtTheReadingThatCrossesTheLimit) {
    const RateCase& c = GetParam();
    FakeClock clock(kStart);
    RateMonitor monitor(clock);
    EXPECT_FALSE(monitor.setLimits(c.limits));
    std::vector<std::string> changes;
    for (int second = 0; second < 200; ++second) {
        if (const auto change = monitor.reading(c.valueAt(second), true, kStart.addSecs(second))) {
            EXPECT_EQ(change->kind, AlarmKind::Rate);
            EXPECT_EQ(change->time, kStart.addSecs(second));
            changes.push_back(std::to_string(second) + ' ' +
                              AlarmText::keyword(*change).toStdString() + ' ' +
                              std::to_string(change->value));
        }
    }
    EXPECT_EQ(changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RateMonitorTable,
    ::testing::Values(
        // Judged from the first whole minute on; over at nine tenths of the limit.
        RateCase{"rising", rateLimits(20), upThenLevel, {"60 rate 1030", "147 normal 1060"}},
        RateCase{"falling",
                 rateLimits(20),
                 [](int s) { return 2000 - upThenLevel(s); },
                 {"60 rate 970", "147 normal 940"}},
        RateCase{"tenSecondWindow",
                 rateLimits(20, 10s),
                 upThenLevel,
                 {"10 rate 1005", "125 normal 1060"}},
        RateCase{"slowerThanTheLimit", rateLimits(31), upThenLevel, {}},
        // 65535 every fifth second is no temperature: taken for one it would make a wild rate.
        RateCase{"nothingInSightLeftOut",
                 rateLimits(31),
                 [](int s) { return s % 5 == 4 ? 65535 : upThenLevel(s); },
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RateMonitor, staleReadingsAreNoneAndNewLimitsStartAfresh) {
    FakeClock clock(kStart);
    RateMonitor monitor(clock);
    monitor.setLimits(rateLimits(20));
    for (int second = 0; second <= 60; ++second) // a jump of 600 in a minute, but none fresh
        EXPECT_FALSE(monitor.reading(1000 + second * 10, false, kStart.addSecs(second)));
    EXPECT_FALSE(monitor.rate());
    for (int second = 61; second <= 121; ++second)
        monitor.reading(1000 + second * 10, true, kStart.addSecs(second));
    EXPECT_TRUE(monitor.active());
    ASSERT_TRUE(monitor.rate());
    EXPECT_NEAR(*monitor.rate(), 600, 1e-6);
    const auto ended = monitor.setLimits(rateLimits(20, 30s));
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->state, AlarmState::Normal);
    EXPECT_FALSE(monitor.rate());
    // The same limits again change nothing.
    EXPECT_FALSE(monitor.setLimits(rateLimits(20, 30s)));
}

// One alarm ending while the other lasts: the program told of changes hears the one in force.
TEST(AlarmWatch, theRatesAlarmAndTheTemperaturesAreHeardApart) {
    const auto heardOver = [](int seconds, const std::function<int(int)>& valueAt) {
        FakeClock clock(kStart);
        const auto device = makeSerialDevice();
        ReadingLoop loop({*device, clock, QProcessEnvironment()});
        AlarmWatch watch(loop, clock);
        std::vector<std::string> heard;
        QObject::connect(&watch, &AlarmWatch::changed, [&](const AlarmChange& change) {
            heard.push_back(AlarmText::keyword(change).toStdString());
        });
        AlarmLimits limits = rateLimits(20);
        limits.high = 1040;
        limits.sound = false;
        watch.setLimits(limits);
        for (int second = 0; second < seconds; ++second) {
            watch.valueRead(valueAt(second), true, kStart.addSecs(second));
            watch.valueRecorded(valueAt(second), true, kStart.addSecs(second));
        }
        return heard;
    };
    using Heard = std::vector<std::string>;
    // Too fast from 60 s, above 1040 °C from 82 s; the rate's alarm ends at 147 s, the
    // temperature's goes on.
    EXPECT_EQ(heardOver(150, upThenLevel), (Heard{"rate", "high", "high"}));
    // Back under the limit at 100 s while still too fast.
    EXPECT_EQ(heardOver(101, [](int s) { return upThenLevel(s) - (s >= 100 ? 30 : 0); }),
              (Heard{"rate", "high", "rate"}));
    AlarmChange change;
    change.state = AlarmState::Rate;
    change.value = 1030;
    change.limit = 20;
    change.kind = AlarmKind::Rate;
    change.rate = 30.04;
    EXPECT_EQ(AlarmText::journal(change),
              QStringLiteral("Швидкість зміни понад 20 °C/хв: %1 °C/хв, 1030 °C")
                  .arg(QLocale().toString(30.0, 'f', 1)));
}

// The clock put back an hour in the middle of an alarm: the readings start afresh, and the alarm
// neither vanishes unreported nor ends before a whole window of new readings ends it.
TEST(RateMonitor, aClockPutBackKeepsTheAlarmUntilAWholeWindowSaysOtherwise) {
    FakeClock clock(kStart);
    RateMonitor monitor(clock);
    monitor.setLimits(rateLimits(20));
    for (int second = 0; second <= 60; ++second)
        monitor.reading(1000 + second, true, kStart.addSecs(second)); // 60 a minute
    ASSERT_TRUE(monitor.active());
    const QDateTime back = kStart.addSecs(-3600);
    std::vector<int> changedAt;
    for (int second = 0; second <= 70; ++second)
        if (monitor.reading(1060, true, back.addSecs(second)))
            changedAt.push_back(second);
    EXPECT_EQ(changedAt, std::vector<int>{60});
    EXPECT_FALSE(monitor.active());
}
