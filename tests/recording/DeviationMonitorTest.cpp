// The alarm of the deviation from a reference run: each reading recorded against the reference's
// temperature at the same time since the session's first reading.
#include "DeviationMonitor.h"

#include "AlarmText.h"
#include "FakeClock.h"
#include "ReferenceRun.h"
#include "ShownReadings.h"

#include <QDate>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vezha;

namespace {

const QDateTime kReferenceStart(QDate(2026, 11, 2), QTime(8, 0, 0));
const QDateTime kSessionStart(QDate(2026, 12, 15), QTime(21, 30, 0));

// 1000 °C rising 1 °C a second for 100 s, nothing in sight at 50 s and an outage from 60 s to
// 80 s (every second before it), then level at 1100 °C to 200 s.
std::shared_ptr<const ReferenceRun> reference(const TextFormats& formats) {
    std::vector<Reading> readings;
    const auto add = [&](int second, qint32 value) {
        const QDateTime at = kReferenceStart.addSecs(second);
        readings.push_back(Readings::make(at.date(), at.time(), value, true));
    };
    for (int s = 0; s <= 60; ++s)
        add(s, s == 50 ? 65535 : 1000 + s);
    for (int s = 80; s <= 100; ++s)
        add(s, 1000 + s);
    for (int s = 101; s <= 200; ++s)
        add(s, 1100);
    return std::make_shared<const ReferenceRun>(formats, std::move(readings));
}

struct DeviationStep {
    int second; // since the session's first reading
    int value;
};

// Every change as "second keyword value", through a monitor allowing 20 °C with a hysteresis of 5.
std::vector<std::string> changes(const std::vector<DeviationStep>& steps,
                                 DeviationMonitor& monitor) {
    std::vector<std::string> told;
    for (const DeviationStep& step : steps) {
        if (const auto change = monitor.reading(step.value, kSessionStart.addSecs(step.second)))
            told.push_back(std::to_string(step.second) + ' ' +
                           AlarmText::keyword(*change).toStdString() + ' ' +
                           std::to_string(change->value));
    }
    return told;
}

struct DeviationCase {
    const char* name;
    std::vector<DeviationStep> steps;
    std::vector<std::string> expected;
};
void PrintTo(const DeviationCase& c, std::ostream* out) {
    *out << c.name;
}

class DeviationMonitorCases : public ::testing::TestWithParam<DeviationCase> {};

TEST_P(DeviationMonitorCases, raisesAndEndsAtTheReadingsThatCrossTheLimit) {
    SeriesRig rig;
    FakeClock clock;
    DeviationMonitor monitor(clock, reference(rig.formats), 20, 5);
    EXPECT_EQ(changes(GetParam().steps, monitor), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DeviationMonitorCases,
    ::testing::Values(
        // 20 °C off is within the limit; 21 °C is beyond it, below as above.
        DeviationCase{"beyondTheLimitEitherWay",
                      {{0, 1000}, {10, 1030}, {20, 1041}, {30, 1045}, {40, 1019}},
                      {"20 deviation 1041", "30 normal 1045", "40 deviation 1019"}},
        // Back to 16 °C off keeps the alarm; 15 °C off (the limit less the hysteresis) ends it.
        DeviationCase{"endsOnlyPastTheHysteresis",
                      {{0, 1000}, {10, 1035}, {11, 1027}, {12, 1027}},
                      {"10 deviation 1035", "12 normal 1027"}},
        // Where the reference has no temperature (nothing in sight, its outage) the alarm stays
        // as it was, whatever the reading.
        DeviationCase{"holdsWhereTheReferenceHasNoTemperature",
                      {{0, 1000}, {45, 1100}, {50, 1050}, {70, 1070}, {85, 1085}},
                      {"45 deviation 1100", "85 normal 1085"}},
        // Past the reference's end there is nothing to compare with: the alarm ends, and no new
        // one comes however far the readings go.
        DeviationCase{"nothingPastTheReferencesEnd",
                      {{0, 1000}, {200, 1500}, {201, 1500}, {400, 300}},
                      {"200 deviation 1500", "201 normal 1500"}},
        // Nothing in sight is no temperature: no alarm, and it does not end one either.
        DeviationCase{"nothingInSightIsNoReading",
                      {{0, 1000}, {5, 65535}, {10, 1040}, {11, 65535}, {12, 1012}},
                      {"10 deviation 1040", "12 normal 1012"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A session continued after a restart is compared from its own first reading, not from the
// first of this run.
TEST(DeviationMonitorTest, aContinuedSessionIsComparedFromItsOwnStart) {
    SeriesRig rig;
    FakeClock clock;
    DeviationMonitor monitor(clock, reference(rig.formats), 20, 5);
    monitor.setStart(kSessionStart);
    // 30 s into the session the reference says 1030 °C: 1000 °C is 30 °C off.
    EXPECT_EQ(changes({{30, 1000}}, monitor), std::vector<std::string>{"30 deviation 1000"});
    EXPECT_TRUE(monitor.active());
    const auto change = DeviationMonitor(clock, reference(rig.formats), 20, 5)
                            .reading(1000, kSessionStart); // a session of its own
    EXPECT_FALSE(change.has_value());
}

TEST(DeviationMonitorTest, theJournalNamesTheReferencesValue) {
    SeriesRig rig;
    FakeClock clock;
    DeviationMonitor monitor(clock, reference(rig.formats), 20, 5);
    monitor.reading(1000, kSessionStart);
    const auto up = monitor.reading(1040, kSessionStart.addSecs(15));
    ASSERT_TRUE(up);
    EXPECT_EQ(AlarmText::journal(*up),
              "Відхилення від порівняння понад 20 °C: 1040 °C, за порівнянням 1015 °C");
    const auto ended = monitor.reading(1040, kSessionStart.addSecs(250));
    ASSERT_TRUE(ended);
    EXPECT_EQ(AlarmText::journal(*ended),
              "Порівняння скінчилося, відхилення більше не стежиться: 1040 °C");
}

} // namespace
