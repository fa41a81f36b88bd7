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

} // namespace
