// vezha-record at one reading a second, started ten times at once on ten simulated pyrometers:
// in every run each reading is stamped one second after the one before, none sharing a second
// with another and none skipped. Half a minute of real time: a timer that drifted by the few per
// cent a coarse timer may would have put two readings in one second, or skipped one, well before.
#include "DateSeparatorRule.h"
#include "LocaleFormats.h"
#include "PyrometerSimulator.h"
#include "TempDir.h"
#include "TextFormats.h"
#include "TimedRecords.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vezha {
namespace {

TEST(Timestamps, theRecorderAtOneSecondGivesEveryReadingASecondOfItsOwn) {
    constexpr int starts = 10;
    constexpr int seconds = 30;
    TempDir dir;
    DateSeparatorRule rule;
    rule.activate();
    const TextFormats formats(LocaleFormats::fromSystem(), rule);
    std::vector<std::unique_ptr<PyrometerSimulator>> pyrometers;
    std::vector<std::unique_ptr<QProcess>> recorders;
    for (int i = 0; i < starts; ++i) {
        pyrometers.push_back(
            std::make_unique<PyrometerSimulator>(VEZHA_SIM_PATH, QStringList{"--value", "1000"}));
        ASSERT_TRUE(pyrometers.back()->isRunning()) << pyrometers.back()->errorText().toStdString();
    }
    for (int i = 0; i < starts; ++i) {
        recorders.push_back(std::make_unique<QProcess>());
        recorders.back()->start(VEZHA_RECORD_PATH,
                                {"--device", pyrometers[std::size_t(i)]->devicePath(), "--for",
                                 QStringLiteral("%1s").arg(seconds), dir.file(QString::number(i))});
        ASSERT_TRUE(recorders.back()->waitForStarted(10'000));
    }
    for (int i = 0; i < starts; ++i) {
        QProcess& recorder = *recorders[std::size_t(i)];
        ASSERT_TRUE(recorder.waitForFinished((seconds + 60) * 1000));
        EXPECT_EQ(recorder.exitCode(), 0) << recorder.readAllStandardError().toStdString();
        const QString problem =
            secondsProblem(dir.file(QString::number(i)) + ".grf", formats, seconds);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
}

} // namespace
} // namespace vezha
