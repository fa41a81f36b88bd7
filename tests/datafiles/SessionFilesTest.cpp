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
     // The log's piece is the start of the sample it lacks: the sample takes its place.
     header15 + cp1251({"23:59:59   -   1000", "----- 16.12.2026 -----"}) + sample16,
     record15 + record16},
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
    EXPECT_EQ(SessionFiles::existing(base).isEmpty(), !l.log && !l.data);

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

namespace {

// What an earlier run's data file ends in, and what --continue must make of it: refused (the
// files exactly as they were, and the line named), or continued after `kept`, the bytes that
// stay: all of them, or all but a record cut short.
struct DataFileEnding {
    const char* name;
    QByteArray data;
    enum Verdict { Continued, Refused, EitherKeepingAll } verdict;
    QByteArray kept; // when continued
    int line = 0;    // when refused; 0: any
};
void PrintTo(const DataFileEnding& e, std::ostream* out) {
    *out << e.name;
}

const QByteArray twoRecords =
    cp1251({"15.12.2026", "23:59:58", "999", "15.12.2026", "23:59:59", "1000"});

QByteArray randomBytes() {
    QByteArray bytes(4096, Qt::Uninitialized);
    std::uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return bytes;
}

const DataFileEnding endings[] = {
    {"empty", "", DataFileEnding::Continued, ""},
    {"wholeRecords", twoRecords, DataFileEnding::Continued, twoRecords},
    {"cutInItsDate", twoRecords + "15.1", DataFileEnding::Continued, twoRecords},
    {"cutAfterItsDate", twoRecords + "16.12.2026\r\n", DataFileEnding::Continued, twoRecords},
    {"cutInItsTime", twoRecords + "16.12.2026\r\n00:0", DataFileEnding::Continued, twoRecords},
    {"cutAfterItsTime", twoRecords + "16.12.2026\r\n00:00:01\r\n", DataFileEnding::Continued,
     twoRecords},
    {"cutInItsValue", twoRecords + "16.12.2026\r\n00:00:01\r\n10", DataFileEnding::Continued,
     twoRecords},
    // The LF after the last CR never came: the line is whole, and gets its LF.
    {"lastLineEndedByALoneCr", twoRecords.chopped(1), DataFileEnding::Continued, twoRecords},
    {"junkFirstLine", "hello\r\n" + twoRecords, DataFileEnding::Refused, {}, 1},
    {"junkLastLine", twoRecords + "junk\r\n", DataFileEnding::Refused, {}, 7},
    {"junkLastLineWithoutLineEnd", twoRecords + "junk", DataFileEnding::Refused, {}, 7},
    {"aValueWhereADateBelongs", twoRecords + "1000\r\n", DataFileEnding::Refused, {}, 7},
    {"helloAlone", "hello", DataFileEnding::Refused, {}, 1},
    {"noLineEndAtAll", QByteArray(200'000, '7'), DataFileEnding::Refused, {}, 1},
    {"nulBytes", QByteArray(1 << 20, '\0'), DataFileEnding::Refused, {}, 1},
    {"randomBytes", randomBytes(), DataFileEnding::Refused, {}, 0},
    {"utf8Text", QByteArray("Звіт за грудень\nусе гаразд\n"), DataFileEnding::Refused, {}, 1},
    {"loneCrLineEnds",
     QByteArray("15.12.2026\r23:59:55\r995\r15.12.2026\r23:59:56\r996\r15.12.2026\r23:59:57\r997\r"
                "15.12.2026\r23:59:58\r998\r15.12.2026\r23:59:59\r999\r"),
     DataFileEnding::EitherKeepingAll,
     {}},
};

class ContinuingADataFileThatEnds : public SessionFilesTest,
                                    public ::testing::WithParamInterface<DataFileEnding> {};

TEST_P(ContinuingADataFileThatEnds, takesAwayNothingButARecordCutShort) {
    const DataFileEnding& e = GetParam();
    ASSERT_TRUE(SessionRig::writeFile(base + ".txt", header15));
    ASSERT_TRUE(SessionRig::writeFile(base + ".grf", e.data));

    const auto failure = files.resume(base, dec16);
    if (failure) {
        ASSERT_NE(e.verdict, DataFileEnding::Continued) << failure->message().toStdString();
        EXPECT_TRUE(files.shapeRefused());
        EXPECT_EQ(data(), e.data);
        EXPECT_EQ(log(), header15);
        const QString said = files.refusalText();
        const QString place = QDir::toNativeSeparators(base + ".grf") + ':';
        EXPECT_TRUE(said.startsWith(place)) << said.toStdString();
        if (e.line > 0) {
            EXPECT_TRUE(said.startsWith(place + QString::number(e.line) + ": "))
                << said.toStdString();
        }
        return;
    }
    ASSERT_NE(e.verdict, DataFileEnding::Refused) << "continued";
    ASSERT_EQ(files.append(dec16, "16.12.2026", "00:00:05", "1001"), std::nullopt);
    const QByteArray kept = e.verdict == DataFileEnding::Continued ? e.kept : e.data;
    EXPECT_EQ(data().left(kept.size()), kept);
    EXPECT_EQ(data().mid(kept.size()).right(record16.size()), record16);
    if (e.verdict == DataFileEnding::Continued) {
        EXPECT_EQ(data(), kept + record16);
    }
    // A record taken away is named.
    const bool cut = kept.size() < e.data.size();
    EXPECT_EQ(files.notes().join('\n').contains(QStringLiteral("обірваний запис")), cut);
}

INSTANTIATE_TEST_SUITE_P(Endings, ContinuingADataFileThatEnds, ::testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

// A run stopped between the two writes of a reading leaves the log one reading apart from the
// data file; going on brings the log into line with the data file, and says so.
struct ApartPair {
    const char* name;
    QByteArray log;
    std::optional<QByteArray> data; // nullopt: no such file
    QByteArray logAfter;            // after going on, before another reading
    QDate logDate;
};
void PrintTo(const ApartPair& p, std::ostream* out) {
    *out << p.name;
}

const QByteArray recordA = cp1251({"15.12.2026", "23:59:58", "999"});
const QByteArray recordB = cp1251({"15.12.2026", "23:59:59", "1000"});
const QByteArray sampleA = cp1251({"23:59:58   -   999"});
const QByteArray sampleB = cp1251({"23:59:59   -   1000"});
const QDate dec15(2026, 12, 15);

const ApartPair apartPairs[] = {
    {"inLine", header15 + sampleA + sampleB, recordA + recordB, header15 + sampleA + sampleB,
     dec15},
    {"logBehind", header15 + sampleA, recordA + recordB, header15 + sampleA + sampleB, dec15},
    {"logBehindAtTheFirstReading", header15, recordA, header15 + sampleA, dec15},
    {"logBehindAcrossMidnight", header15 + sampleA + sampleB, recordA + recordB + record16,
     header15 + sampleA + sampleB + cp1251({"----- 16.12.2026 -----"}) + sample16, dec16},
    {"logAhead", header15 + sampleA + sampleB, recordA, header15 + sampleA, dec15},
    {"logAheadByItsDayHeaderToo",
     header15 + sampleA + sampleB + cp1251({"----- 16.12.2026 -----"}) + sample16,
     recordA + recordB, header15 + sampleA + sampleB, dec15},
    // A data file gone says nothing of what the log should hold: the log is left as it is.
    {"noDataFile", header15 + sampleA, {}, header15 + sampleA, dec15},
    // Two readings apart is no interrupted write: left as it is.
    {"twoApartIsLeft", header15 + sampleA, recordA + recordB + record16, header15 + sampleA, dec15},
};

class LogOneReadingApart : public SessionFilesTest,
                           public ::testing::WithParamInterface<ApartPair> {};

TEST_P(LogOneReadingApart, isBroughtIntoLineWithTheDataFile) {
    const ApartPair& p = GetParam();
    ASSERT_TRUE(SessionRig::writeFile(base + ".txt", p.log));
    if (p.data) {
        ASSERT_TRUE(SessionRig::writeFile(base + ".grf", *p.data));
    }
    ASSERT_EQ(files.resume(base, dec16), std::nullopt);
    EXPECT_EQ(log(), p.logAfter);
    EXPECT_EQ(data(), p.data.value_or(QByteArray()));
    EXPECT_EQ(files.logDate(), p.logDate);
    EXPECT_EQ(files.notes().size(), p.log == p.logAfter ? 0 : 1)
        << files.notes().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pairs, LogOneReadingApart, ::testing::ValuesIn(apartPairs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
