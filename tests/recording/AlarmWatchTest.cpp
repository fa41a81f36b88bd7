// The alarms that last a while (the pyrometer silent, nothing in its sight) and the person's
// acknowledgement, on a scripted clock: frames are told as the reading loop tells them.
#include "AlarmWatch.h"
#include "AlarmText.h"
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

struct WatchRig {
    FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0))};
    std::unique_ptr<SerialDevice> device = makeSerialDevice();
    ReadingLoop loop{{*device, clock, QProcessEnvironment()}};
    AlarmWatch watch{loop, clock};
    // Every change, as "keyword value hh:mm:ss".
    std::vector<std::string> heard;

    explicit WatchRig(const AlarmLimits& limits) {
        QObject::connect(&watch, &AlarmWatch::changed, [this](const AlarmChange& c) {
            heard.push_back(AlarmText::keyword(c).toStdString() + ' ' + std::to_string(c.value) +
                            ' ' + c.time.toString("HH:mm:ss").toStdString());
        });
        watch.setLimits(limits);
    }
    void frame(int value) {
        ReadingSample sample;
        sample.value = value;
        sample.wall = clock.now();
        sample.steady = clock.steadyNow();
        sample.fresh = true;
        emit loop.valueRead(sample);
    }
    // A frame of `value` every 100 ms for `span`, the clock's timers running between them.
    void frames(int value, std::chrono::milliseconds span) {
        for (auto t = 0ms; t < span; t += 100ms) {
            frame(value);
            clock.runFor(100ms);
        }
    }
};

AlarmLimits spells(std::optional<std::chrono::seconds> silent,
                   std::optional<std::chrono::seconds> noTarget) {
    AlarmLimits limits;
    limits.silentAfter = silent;
    limits.noTargetAfter = noTarget;
    return limits;
}

using Heard = std::vector<std::string>;

} // namespace

// Frames until 10:00:05 (the last at 10:00:04.9), then silence: the alarm at 10:00:34.9 to the
// millisecond, not a poll or a frame later; a frame of 65535 ends it, and 65535 for 20 s is the
// other alarm, which the first temperature ends.
TEST(AlarmWatch, silenceAndNothingInSightAreRaisedTheMomentTheyHaveLastedTheirTime) {
    WatchRig rig(spells(30s, 20s));
    rig.frames(1000, 5s);
    rig.clock.runFor(29'899ms);
    EXPECT_EQ(rig.heard, Heard{});
    rig.clock.runFor(1ms);
    EXPECT_EQ(rig.heard, Heard{"silent 1000 10:00:34"});
    EXPECT_EQ(rig.clock.now().time(), QTime(10, 0, 34, 900));
    ASSERT_TRUE(rig.watch.alarmOf(AlarmKind::Silent));
    EXPECT_EQ(rig.watch.alarmOf(AlarmKind::Silent)->time.time(), QTime(10, 0, 34, 900));

    rig.clock.runFor(60s);
    EXPECT_EQ(rig.heard.size(), 1u) << "raised once however long the silence lasts";
    rig.frames(65535, 20s); // from 10:01:34.9
    EXPECT_EQ(rig.heard,
              (Heard{"silent 1000 10:00:34", "normal 65535 10:01:34", "no-target 65535 10:01:54"}));
    rig.frames(1000, 200ms);
    EXPECT_EQ(rig.heard.back(), "normal 1000 10:01:54");
    EXPECT_FALSE(rig.watch.latest());
}

// A spell broken off just before its time raises nothing, and the next is measured afresh.
TEST(AlarmWatch, aSpellBrokenOffBeforeItsTimeRaisesNothing) {
    WatchRig rig(spells(3s, 2s));
    for (int round = 0; round < 3; ++round) {
        rig.frames(65535, 1900ms); // the last 65535 at 1.8 s: 1.9 s of it before the next frame
        rig.frames(1000, 100ms);
        rig.clock.runFor(2800ms); // silent 3 s less 100 ms since the last frame
    }
    EXPECT_EQ(rig.heard, Heard{});
    // Reading on without a single frame is silence too, from the first poll.
    WatchRig never(spells(3s, {}));
    emit never.loop.polled({}, false);
    never.clock.runFor(3s);
    EXPECT_EQ(never.heard, Heard{"silent 0 10:00:03"});
    // Stop: reading is off, no alarm lasts.
    never.watch.reset();
    EXPECT_EQ(never.heard.back(), "normal 0 10:00:03");
}

// Acknowledged, the alarm sounds no more but stays in force; another kind sounds, and so does
// the same kind once it has ended and come again.
TEST(AlarmWatch, anAcknowledgedAlarmIsSilentUntilANewOneComes) {
    AlarmLimits limits = spells(5s, {});
    limits.high = 1500;
    WatchRig rig(limits);
    int sounds = 0;
    QObject::connect(&rig.watch, &AlarmWatch::soundDue, [&] { ++sounds; });
    const auto quiet = [&](std::chrono::milliseconds span) {
        const int before = sounds;
        rig.clock.runFor(span);
        return sounds == before;
    };

    rig.frames(1600, 1s);
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(rig.watch.sounding());
    rig.watch.acknowledge();
    EXPECT_FALSE(rig.watch.soundTimer.isActive());
    EXPECT_FALSE(rig.watch.sounding());
    rig.frames(1600, 3s);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(rig.watch.state(), AlarmState::High);

    // Silent for 5 s: another alarm, heard at once and every few seconds.
    EXPECT_FALSE(quiet(5s));
    EXPECT_FALSE(quiet(AlarmWatch::soundInterval));
    rig.watch.acknowledge();
    EXPECT_TRUE(quiet(AlarmWatch::soundInterval * 3));

    // Frames again, the temperature still high: the silence is over, the upper limit's alarm
    // still acknowledged. Back within the limit and above it again: a new alarm.
    const int acknowledged = sounds;
    rig.frames(1600, AlarmWatch::soundInterval * 2);
    EXPECT_EQ(sounds, acknowledged);
    EXPECT_EQ(rig.watch.state(), AlarmState::High);
    rig.frames(1000, 1s);
    EXPECT_FALSE(rig.watch.alarm());
    const int before = sounds;
    rig.frames(1600, 200ms);
    EXPECT_EQ(sounds, before + 1);
    EXPECT_TRUE(rig.watch.soundTimer.isActive());
}
