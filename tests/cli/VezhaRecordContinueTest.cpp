// vezha-record --continue, the built program against the simulated pyrometer, on the data files
// that every reader must give one verdict on (see DataFileFixtures.h): a sound file is continued
// with all its readings, a damaged one refused with exit code 2 and left byte for byte as it was,
// and the only thing ever taken away is a last record cut short.
#include "DataFileFixtures.h"
#include "DataFileLoader.h"
#include "DateSeparatorRule.h"
#include "PyrometerSimulator.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "TextFormats.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace dataFileFixtures;

namespace {

class VezhaRecordContinue : public testing::TestWithParam<Fixture> {};

TEST_P(VezhaRecordContinue, goesOnWithASoundFileOnlyAndNeverShortensItMoreThanACutRecord) {
    const Fixture& f = GetParam();
    TempDir dir;
    const QString base = dir.file("night");
    {
        QFile grf(base + ".grf");
        ASSERT_TRUE(grf.open(QIODevice::WriteOnly));
        ASSERT_EQ(grf.write(f.bytes), f.bytes.size());
    }
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1234"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();

    QProcess recorder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_TIME"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("uk_UA.UTF-8"));
    recorder.setProcessEnvironment(env);
    recorder.start(QStringLiteral(VEZHA_RECORD_PATH),
                   {"--device", sim.devicePath(), "--count", "1", "--continue", base});
    ASSERT_TRUE(recorder.waitForFinished(30'000));
    const QString said = QString::fromUtf8(recorder.readAllStandardError());
    QFile grf(base + ".grf");
    ASSERT_TRUE(grf.open(QIODevice::ReadOnly));
    const QByteArray after = grf.readAll();

    if (f.line != 0 && !f.kept) { // damaged
        EXPECT_EQ(recorder.exitCode(), 2) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral(".grf:%1: ").arg(f.line))) << said.toStdString();
        EXPECT_EQ(after, f.bytes);
        return;
    }
    EXPECT_EQ(recorder.exitCode(), 0) << said.toStdString();
    const QByteArray kept = f.kept.value_or(f.bytes);
    EXPECT_TRUE(after.startsWith(kept)) << after.size() << " bytes, of " << f.bytes.size();
    // Every reading kept, and the new one after them.
    vezha::DateSeparatorRule rule;
    const vezha::TextFormats formats({"dd.MM.yy", ".", "HH:mm:ss", ":", {}, {}}, rule);
    const vezha::LoadedDataFile loaded = vezha::DataFileLoader(formats).load(after);
    EXPECT_FALSE(loaded.error.has_value()) << loaded.error->message;
    const vezha::LoadedDataFile before = vezha::DataFileLoader(formats).load(kept);
    EXPECT_EQ(loaded.readings.readings.size(), before.readings.readings.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, VezhaRecordContinue, testing::ValuesIn(all),
                         [](const testing::TestParamInfo<Fixture>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
