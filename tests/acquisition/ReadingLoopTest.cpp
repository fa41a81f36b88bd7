// The reading loop on a real device (a pseudo-terminal) and the test's clock: minutes of reading
// run in no time, tick by tick in the order the timers fall due.
#include "ReadingLoop.h"

#include "FakeClock.h"
#include "PosixSerialDevice.h"
#include "PseudoTerminal.h"
#include "PyrometerFrame.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "Ticker.h"

#include <QFile>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vezha {
namespace {

using namespace std::chrono_literals;

class ReadingLoopTest : public ::testing::Test {
protected:
    TempDir dir;
    PseudoTerminal pty;
    QString link = dir.file("pyrometer"); // COM1: removed and made again as the device "moves"
    FakeClock clock;
    PosixSerialDevice device;
    std::unique_ptr<ReadingLoop> loop;
    bool sending = true;
    int value = 1234;
    std::vector<bool> freshness;
    std::vector<bool> connection; // true: lost
    QStringList boxes;
    int due = 0, recorded = 0, skips = 0, ended = 0;
    std::vector<ReadingSample> timed;

    void SetUp() override {
        ASSERT_TRUE(pty.isValid());
        ASSERT_TRUE(QFile::link(pty.slavePath(), link));
        QProcessEnvironment env;
        env.insert("VEZHA_COM1", link);
        env.insert("VEZHA_COM5", dir.file("no-such-device"));
        loop = std::make_unique<ReadingLoop>(ReadingLoop::Parts{device, clock, env});
        QObject::connect(loop.get(), &ReadingLoop::freshnessChanged,
                         [this](bool fresh) { freshness.push_back(fresh); });
        QObject::connect(loop.get(), &ReadingLoop::connectionChanged,
                         [this](bool lost) { connection.push_back(lost); });
        QObject::connect(loop.get(), &ReadingLoop::portFailed,
                         [this](const QString& port, const OpenFailure&) { boxes << port; });
        QObject::connect(loop.get(), &ReadingLoop::readingEnded, [this] { ++ended; });
        QObject::connect(loop.get(), &ReadingLoop::readingSkipped, [this] { ++skips; });
        QObject::connect(loop.get(), &ReadingLoop::recordDue, [this](const ReadingSample& s) {
            ++due;
            recorded += loop->admit(s);
            timed.push_back(s);
        });
        // A reopen throws away what was not read: the pyrometer's next frame comes after it.
        QObject::connect(&loop->Timer2, &Ticker::timeout, [this] {
            if (sending && QFile::exists(link)) {
                ASSERT_TRUE(pty.write(pyrometerFrame(value)));
                // The terminal passes the bytes on asynchronously; a moment is plenty.
                std::this_thread::sleep_for(1ms);
            }
        });
    }
};

TEST_F(ReadingLoopTest, framesBecomeTheValueAndEveryIntervalRecordsAFreshOne) {
    loop->setRecordInterval(2s);
    loop->start();
    EXPECT_TRUE(loop->Timer1.isActive() && loop->Timer2.isActive() && loop->Timer3.isActive());
    clock.runFor(10s);
    EXPECT_EQ(loop->decoder().currentTemp(), 1234);
    EXPECT_EQ(due, 5);
    EXPECT_EQ(recorded, 5);
    EXPECT_TRUE(freshness.empty()); // fresh from the start: nothing to announce
    EXPECT_TRUE(boxes.isEmpty());
    loop->stop();
    EXPECT_FALSE(loop->Timer1.isActive() || loop->Timer2.isActive() || loop->Timer3.isActive());
}

// Ticks that come late, as the event loop's do on a busy machine, neither shift the schedule nor
// the times: each timed reading carries the moment it was due, a whole interval after the one
// before, so that at 1 s no two share a second and none is skipped. A later start of the interval
// starts the schedule again from then.
TEST_F(ReadingLoopTest, timedReadingsAreDueWholeIntervalsAfterTheStartThoughTicksComeLate) {
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0, 980))); // just before a second
    loop->start();
    const auto start = loop->scheduleStart();
    int ticks = 0;
    clock.runFor(20s, [&] {
        // After every third tick the machine is busy for 1.5 s: the next tick comes half a
        // second late.
        if (timed.size() > std::size_t(ticks)) {
            ticks = int(timed.size());
            if (ticks % 3 == 0)
                clock.advance(1500ms);
        }
    });
    ASSERT_EQ(timed.size(), 20u);
    for (std::size_t k = 0; k < timed.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(timed[k].timed);
        EXPECT_TRUE(timed[k].fresh);
        EXPECT_EQ(timed[k].steady, start + (k + 1) * 1s);
        EXPECT_EQ(timed[k].wall,
                  QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0, 980)).addSecs(qint64(k) + 1));
    }
    // A reading taken by hand is stamped with its own moment.
    const ReadingSample now = loop->sample();
    EXPECT_FALSE(now.timed);
    EXPECT_EQ(now.value, 1234);
}

TEST_F(ReadingLoopTest, aSilentDeviceGoesStaleAndNothingIsRecordedUntilItSendsAgain) {
    sending = false;
    loop->start();
    clock.runFor(5s);
    EXPECT_EQ(freshness, std::vector<bool>{false});
    EXPECT_EQ(due, 5);
    EXPECT_EQ(recorded, 0);
    EXPECT_EQ(skips, 1); // the first of a run of skipped readings is announced
    EXPECT_EQ(loop->skippedInARow(), 5);
    EXPECT_TRUE(loop->valueStale());

    sending = true;
    clock.runFor(3s);
    EXPECT_EQ(freshness, (std::vector<bool>{false, true}));
    EXPECT_GE(recorded, 2);
    EXPECT_EQ(skips, 1);
}

TEST_F(ReadingLoopTest, aDeviceThatVanishesIsWaitedForWithOneBoxAndReadingGoesOn) {
    loop->start();
    clock.runFor(1s);
    ASSERT_TRUE(QFile::remove(link));
    clock.runFor(5s);
    EXPECT_EQ(connection, std::vector<bool>{true});
    EXPECT_EQ(boxes, QStringList{"COM1"});
    EXPECT_EQ(freshness, std::vector<bool>{false});       // the last value is old at once
    EXPECT_EQ(loop->Timer2.intervalAsDuration(), 1000ms); // reopening slows down meanwhile
    EXPECT_TRUE(loop->isReading());
    const int recordedBefore = recorded;

    ASSERT_TRUE(QFile::link(pty.slavePath(), link));
    clock.runFor(3s);
    EXPECT_EQ(connection, (std::vector<bool>{true, false}));
    EXPECT_EQ(loop->Timer2.intervalAsDuration(), 100ms);
    EXPECT_EQ(freshness, (std::vector<bool>{false, true}));
    EXPECT_GT(recorded, recordedBefore);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(ended, 0);
}

TEST_F(ReadingLoopTest, aPortThatFailsAtTheFirstOpenEndsReadingWithOneBox) {
    loop->setPortName("COM5");
    loop->start();
    clock.runFor(1s);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(boxes, QStringList{"COM5"});
    EXPECT_FALSE(loop->Timer1.isActive() || loop->Timer2.isActive() || loop->Timer3.isActive());
    EXPECT_TRUE(connection.empty());
}

} // namespace
} // namespace vezha
