#include "AlarmMonitor.h"
#include "AlarmText.h"
#include "AlarmWatch.h"
#include "FakeClock.h"
#include "ReadingLoop.h"
#include "SerialDeviceFactory.h"
#include "Ticker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vezha;
using namespace std::chrono_literals;

namespace {

constexpr bool stale = false;

struct Step {
    int value;
    bool fresh = true;
};

struct AlarmCase {
    const char* name;
    AlarmLimits limits;
    std::vector<Step> steps;
    // Every change reported, in order, as "state value/limit".
    std::vector<std::string> changes;
};

void PrintTo(const AlarmCase& c, std::ostream* out) {
    *out << c.name;
}

std::string described(const AlarmChange& change) {
    return AlarmText::keyword(change).toStdString() + ' ' + std::to_string(change.value) + '/' +
           std::to_string(change.limit);
}

AlarmLimits limits(std::optional<int> high, std::optional<int> low, int hysteresis = 5) {
    AlarmLimits l;
    l.high = high;
    l.low = low;
    l.hysteresis = hysteresis;
    return l;
}

class AlarmMonitorTable : public ::testing::TestWithParam<AlarmCase> {};

TEST_P(AlarmMonitorTable, reportsEachChangeOnceWithTheValueAndTheLimitCrossed) {
    const AlarmCase& c = GetParam();
    FakeClock clock;
    AlarmMonitor monitor(clock);
    EXPECT_FALSE(monitor.setLimits(c.limits)); // nothing to end at the start
    std::vector<std::string> changes;
    for (const Step& step : c.steps)
        if (const auto change = monitor.reading(step.value, step.fresh))
            changes.push_back(described(*change));
    EXPECT_EQ(changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmMonitorTable,
    ::testing::Values(
        // At the limit is not beyond it; the alarm holds until the value is 5 below.
        AlarmCase{"upper",
                  limits(1500, {}),
                  {{1000}, {1500}, {1501}, {1497}, {1496}, {1495}, {1499}, {1600}},
                  {"high 1501/1500", "normal 1495/0", "high 1600/1500"}},
        AlarmCase{"lower",
                  limits({}, 600),
                  {{700}, {600}, {599}, {603}, {604}, {605}, {601}, {550}},
                  {"low 599/600", "normal 605/0", "low 550/600"}},
        // From above the upper limit straight below the lower one: one change, not two.
        AlarmCase{"both, jumping across",
                  limits(1500, 600),
                  {{1000}, {1600}, {500}, {1000}, {1600}},
                  {"high 1600/1500", "low 500/600", "normal 1000/0", "high 1600/1500"}},
        // A value no longer measured neither raises an alarm nor ends one.
        AlarmCase{"stale values",
                  limits(1500, 600),
                  {{1600, stale}, {1000}, {1600}, {1000, stale}, {500, stale}, {1000}},
                  {"high 1600/1500", "normal 1000/0"}},
        AlarmCase{"no hysteresis",
                  limits(1500, {}, 0),
                  {{1501}, {1500}, {1501}},
                  {"high 1501/1500", "normal 1500/0", "high 1501/1500"}},
        AlarmCase{"no limits", limits({}, {}), {{0}, {65535}, {1000}}, {}},
        // 65535, nothing in the pyrometer's sight, is no temperature: as with a stale value, it
        // neither raises an alarm above the upper limit nor ends one below the lower.
        AlarmCase{"nothing in sight",
                  limits(1500, 600),
                  {{1000}, {65535}, {1000}, {500}, {65535}, {65535}, {1000}, {65535}},
                  {"low 500/600", "normal 1000/0"}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(AlarmMonitor, aChangeCarriesTheClocksTimeAndNewLimitsOrAStopEndTheAlarm) {
    FakeClock clock(QDateTime(QDate(2026, 12, 15), QTime(12, 3, 4)));
    AlarmMonitor monitor(clock);
    monitor.setLimits(limits(1500, {}));
    const auto raised = monitor.reading(1600, true);
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->time, QDateTime(QDate(2026, 12, 15), QTime(12, 3, 4)));
    EXPECT_EQ(AlarmText::status(*raised, "12:03:04"), "Вище за верхню межу 1500 °C з 12:03:04");

    clock.advance(2s);
    const auto moved = monitor.setLimits(limits(2000, {}));
    ASSERT_TRUE(moved);
    EXPECT_EQ(described(*moved), "normal 1600/0");
    EXPECT_EQ(moved->time, QDateTime(QDate(2026, 12, 15), QTime(12, 3, 6)));
    EXPECT_FALSE(monitor.reading(1600, true)); // within the new limit

    monitor.setLimits(limits({}, 600));
    ASSERT_TRUE(monitor.reading(550, true));
    EXPECT_EQ(monitor.state(), AlarmState::Low);
    const auto stopped = monitor.reset();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->state, AlarmState::Normal);
    EXPECT_FALSE(monitor.reset());
}

// Refused: a lower limit at or above the upper one, a negative hysteresis, and bands that
// overlap (high - hysteresis <= low + hysteresis), where a value between them would end one alarm
// only to stay inside the other's band.
TEST(AlarmLimits, limitsThatCannotBeJudgedAreRefused) {
    struct Case {
        std::optional<int> high, low;
        int hysteresis;
        const char* says; // nullptr: accepted
    };
    for (const Case& c : std::vector<Case>{
             {1500, 600, 5, nullptr},
             {{}, {}, 5, nullptr},
             {1500, {}, 0, nullptr},
             {1000, 980, 5, nullptr}, // 995 above 985
             {1000, 999, 0, nullptr},
             {600, 600, 5, "нижчою за верхню"},
             {600, 1500, 5, "нижчою за верхню"},
             {1500, {}, -1, "від'ємним"},
             {1000, 990, 20, "(980 °C)"}, // the case that stayed high down to 970 °C
             {1000, 990, 5, "(995 °C)"},  // 995 is not above 995
             {1000, 999, 1, "(999 °C)"},
         }) {
        SCOPED_TRACE(testing::Message()
                     << c.high.value_or(-1) << ' ' << c.low.value_or(-1) << ' ' << c.hysteresis);
        const QString problem = limits(c.high, c.low, c.hysteresis).problem();
        if (!c.says)
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        else
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.says))) << problem.toStdString();
    }
}

// The sound of the window: at once when an alarm begins, then every few seconds of the clock
// until it ends; never with the sound switched off.
TEST(AlarmWatch, soundsAtOnceAndEveryFewSecondsWhileTheAlarmLasts) {
    FakeClock clock;
    const auto device = makeSerialDevice();
    ReadingLoop loop({*device, clock, QProcessEnvironment()});
    AlarmWatch watch(loop, clock);
    int sounds = 0;
    QObject::connect(&watch, &AlarmWatch::soundDue, [&] { ++sounds; });
    watch.setLimits(limits(1500, {}));

    watch.valueRead(1600, true);
    EXPECT_EQ(sounds, 1);
    clock.runFor(AlarmWatch::soundInterval * 3);
    EXPECT_EQ(sounds, 4);
    watch.valueRead(1000, true);
    clock.runFor(AlarmWatch::soundInterval * 3);
    EXPECT_EQ(sounds, 4);

    AlarmLimits quiet = limits(1500, {});
    quiet.sound = false;
    watch.setLimits(quiet);
    watch.valueRead(1600, true);
    clock.runFor(AlarmWatch::soundInterval * 3);
    EXPECT_EQ(sounds, 4);
    EXPECT_TRUE(watch.alarm());
    // Switched on during an alarm, which goes on: it sounds from then on.
    watch.setLimits(limits(1500, {}));
    EXPECT_TRUE(watch.alarm());
    clock.runFor(AlarmWatch::soundInterval);
    EXPECT_EQ(sounds, 5);
    watch.reset();
    EXPECT_FALSE(watch.alarm());
    const int afterStop = sounds;
    clock.runFor(AlarmWatch::soundInterval * 3);
    EXPECT_EQ(sounds, afterStop);
}

} // namespace
