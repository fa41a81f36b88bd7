#include "SessionFiles.h"
#include "Cp1251Bytes.h"

#include "DateSeparatorRule.h"
#include "QtPrinters.h"
#include "SessionRig.h"
#include "TempDir.h"
#include "TextFormats.h"

#include "Cp1251Codec.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vezha;

namespace {

const QString L1 = QStringLiteral("  Час          Темп");
const QString L2 = QStringLiteral(" виміру         C");
const QDate dec16(2026, 12, 16);

class SessionFilesTest : public ::testing::Test {
protected:
    TempDir dir;
    DateSeparatorRule rule;
    TextFormats formats{LocaleFormats{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule};
    SessionFiles files{formats};
    QString base = dir.file("night");

    QByteArray log() const { return SessionRig::bytesOf(base + ".txt"); }
    QByteArray data() const { return SessionRig::bytesOf(base + ".grf"); }
};

// What an earlier run left, and what continuing it and recording one reading on 16.12 gives.
struct Leftover {
    const char* name;
    std::optional<QByteArray> log; // nullopt: no such file
    std::optional<QByteArray> data;
    QByteArray logAfter;
    QByteArray dataAfter;
};
void PrintTo(const Leftover& l, std::ostream* out) {
    *out << l.name;
}

const QByteArray header15 = cp1251({"----- 15.12.2026 -----", L1, L2});
const QByteArray header16 = cp1251({"----- 16.12.2026 -----", L1, L2});
const QByteArray record15 = cp1251({"15.12.2026", "23:59:59", "1000"});
const QByteArray sample16 = cp1251({"00:00:05   -   1001"});
const QByteArray record16 = cp1251({"16.12.2026", "00:00:05", "1001"});

const Leftover leftovers[] = {
    {"noFilesStartsAsANewSession", {}, {}, header16 + sample16, record16},
    {"sameDayTakesNoDayHeader", header16, QByteArray(), header16 + sample16, record16},
    {"anEarlierDayTakesADayHeader", header15 + cp1251({"23:59:59   -   1000"}), record15,
     header15 + cp1251({"23:59:59   -   1000", "----- 16.12.2026 -----"}) + sample16,
     record15 + record16},
    {"aLogWithoutAReadableDayHeaderTakesOne", cp1251({"notes"}), QByteArray(),
     cp1251({"notes", "----- 16.12.2026 -----"}) + sample16, record16},
    {"piecesOfAnInterruptedReadingAreEndedOrCutOff", header15 + "23:59",
     record15 + "15.12.2026\r\n00:0",
     header15 + "23:59\r\n" + cp1251({"----- 16.12.2026 -----"}) + sample16, record15 + record16},
    {"aMissingLogIsCreatedBesideAnExistingDataFile",
     {},
     record15,
     header16 + sample16,
     record15 + record16},
};

class ContinuingSessionFiles : public SessionFilesTest,
                               public ::testing::WithParamInterface<Leftover> {};

TEST_P(ContinuingSessionFiles, appendAfterWhatAnEarlierRunLeft) {
    const Leftover& l = GetParam();
    if (l.log) {
        ASSERT_TRUE(SessionRig::writeFile(base + ".txt", *l.log));
    }
    if (l.data) {
        ASSERT_TRUE(SessionRig::writeFile(base + ".grf", *l.data));
    }
    EXPECT_EQ(SessionFiles::anyExists(base), l.log || l.data);

    ASSERT_EQ(files.resume(base, dec16), std::nullopt);
    ASSERT_EQ(files.append(dec16, "16.12.2026", "00:00:05", "1001"), std::nullopt);
    EXPECT_EQ(log(), l.logAfter);
    EXPECT_EQ(data(), l.dataAfter);
    EXPECT_EQ(files.logDate(), dec16);
}

INSTANTIATE_TEST_SUITE_P(Leftovers, ContinuingSessionFiles, ::testing::ValuesIn(leftovers),
                         [](const auto& info) { return std::string(info.param.name); });

// Something already in one file's place that cannot be written as a session file: a link that
// leads nowhere (planted so that the session writes a file where the link points), or a folder.
// The session does not start, nothing is made through the link, and the other file, made by the
// call, is gone again, so that the next start is not refused for it.
struct Obstacle {
    const char* name;
    const char* suffix;
    bool link; // else a folder
    bool continuing;
};
void PrintTo(const Obstacle& o, std::ostream* out) {
    *out << o.name;
}

class BlockedSessionFiles : public SessionFilesTest,
                            public ::testing::WithParamInterface<Obstacle> {};

TEST_P(BlockedSessionFiles, startNoSessionAndLeaveNothingBehind) {
    const Obstacle& o = GetParam();
#ifdef Q_OS_WIN
    if (o.link)
        GTEST_SKIP() << "QFile::link makes a shortcut here, an ordinary file to the file system";
#endif
    const QString blocked = base + o.suffix;
    const QString other = base + (QString(o.suffix) == ".txt" ? ".grf" : ".txt");
    const QString target = dir.file("target");
    ASSERT_TRUE(o.link ? QFile::link(target, blocked) : QDir().mkdir(blocked));
    EXPECT_EQ(SessionFiles::existing(base), QStringList{blocked});

    const auto failure = o.continuing ? files.resume(base, dec16) : files.create(base, dec16);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->fileName, blocked);
    EXPECT_FALSE(QFileInfo::exists(target)) << "a file was made through the link";
    EXPECT_FALSE(QFileInfo::exists(other)) << "left behind by a failed start";
    EXPECT_TRUE(o.link ? QFileInfo(blocked).isSymLink() : QFileInfo(blocked).isDir());
}

const Obstacle obstacles[] = {
    {"linkAtTheLog", ".txt", true, false},
    {"linkAtTheDataFile", ".grf", true, false},
    {"linkAtTheDataFileWhenContinuing", ".grf", true, true},
    {"folderAtTheDataFile", ".grf", false, false},
};

INSTANTIATE_TEST_SUITE_P(Obstacles, BlockedSessionFiles, ::testing::ValuesIn(obstacles),
                         [](const auto& info) { return std::string(info.param.name); });

// A session written under other regional settings goes on in their shape, in both files: one
// shape a file, whatever the settings of the run that continues it.
TEST_F(SessionFilesTest, continuingAFileOfOtherSettingsKeepsItsShape) {
    ASSERT_TRUE(SessionRig::writeFile(
        base + ".txt", cp1251({"----- 12-15-26 -----", L1, L2, "11:59:59 PM   -   1000"})));
    ASSERT_TRUE(
        SessionRig::writeFile(base + ".grf", cp1251({"12-15-26", "11:59:59 PM", "1000"}) + "12-1"));
    ASSERT_EQ(files.resume(base, dec16), std::nullopt);
    const TextFormats& texts = files.formats();
    ASSERT_EQ(files.append(dec16, texts.dateText(dec16), texts.timeText(QTime(0, 0, 5)), "1001"),
              std::nullopt);
    EXPECT_EQ(data(),
              cp1251({"12-15-26", "11:59:59 PM", "1000", "12-16-26", "12:00:05 AM", "1001"}));
    EXPECT_EQ(log(), cp1251({"----- 12-15-26 -----", L1, L2, "11:59:59 PM   -   1000",
                             "----- 12-16-26 -----", "12:00:05 AM   -   1001"}));
}

// Where day and month could change places throughout, appending might add a third shape: the
// files are left exactly as they were, and the refusal says why.
TEST_F(SessionFilesTest, aFileWhoseShapeCannotBeToldIsNotContinued) {
    const QByteArray before = cp1251({"5-6-26", "18:42:24", "1000"}) + "5-6";
    ASSERT_TRUE(SessionRig::writeFile(base + ".txt", header15));
    ASSERT_TRUE(SessionRig::writeFile(base + ".grf", before));
    const auto failure = files.resume(base, dec16);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(files.shapeRefused());
    EXPECT_TRUE(failure->message().contains("en_US")) << failure->message().toStdString();
    EXPECT_EQ(data(), before);
    EXPECT_EQ(log(), header15);
}

// A day's samples fill megabytes of the log: its last day header is looked for from the end, past
// many blocks and past a line far longer than any Вежа writes.
TEST_F(SessionFilesTest, theLogsLastDayHeaderIsFoundFarFromItsEnd) {
    QStringList samples;
    for (int i = 0; i < 10'000; ++i)
        samples << QStringLiteral("10:%1:%2   -   1000").arg(i / 60 % 60).arg(i % 60);
    const QByteArray before = header15 + cp1251(samples) + QByteArray(300'000, 'x') + "\r\n" +
                              cp1251(samples.mid(0, 100));
    ASSERT_TRUE(SessionRig::writeFile(base + ".txt", before));
    ASSERT_TRUE(SessionRig::writeFile(base + ".grf", record15));
    const QDate dec15(2026, 12, 15);
    ASSERT_EQ(files.resume(base, dec15), std::nullopt);
    EXPECT_EQ(files.logDate(), dec15);
    ASSERT_EQ(files.append(dec15, "15.12.2026", "23:59:59", "1001"), std::nullopt);
    EXPECT_EQ(log(), before + cp1251({"23:59:59   -   1001"}));
}

} // namespace
