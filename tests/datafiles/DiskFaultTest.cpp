// Faults of the disk under a running session: a session file that cannot be written for a while,
// a full disk. Each is reported once, the list and the graph go on, and the files take up
// recording again by themselves once the fault is gone, without a broken line or record.

#include "Cp1251TextFile.h"
#include "QtPrinters.h"
#include "ReferenceDataFileReader.h"
#include "SessionFiles.h"
#include "SessionRecorder.h"
#include "SessionRig.h"
#include "SmallDisk.h"
#include "WholeFile.h"

#include "Cp1251Codec.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <system_error>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vezha;

namespace {

// A file's lines, decoded apart from the code under test.
QStringList linesOf(const QString& path) {
    QString text = vezha::Cp1251Codec::decode(SessionRig::bytesOf(path));
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

QStringList dataRecord(const QString& time, int value) {
    return {QStringLiteral("15.12.2026"), time, QString::number(value)};
}

// How a session file stops being writable, and how it becomes writable again.
struct Fault {
    const char* name;
    bool dataFile; // the data file, else the session log
    std::function<bool(const QString&)> make;
    std::function<bool(const QString&)> undo;
    const char* reason;      // as the user is told it
    bool rootCanWriteAnyway; // permissions do not stop root
};

void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

bool replaceByFolder(const QString& path) {
    return QFile::remove(path) && QDir().mkdir(path);
}
bool removeFolder(const QString& path) {
    return QDir().rmdir(path);
}
bool makeReadOnly(const QString& path) {
    return QFile::setPermissions(path, QFile::ReadOwner);
}
bool makeWritable(const QString& path) {
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

class SessionFileFault : public ::testing::TestWithParam<Fault> {
protected:
    QTemporaryDir dir;
    SessionRig rig;
    QString base() const { return dir.filePath("run"); }
};

TEST_P(SessionFileFault, isReportedOnceWhileListAndGraphGoOnAndRecordingResumes) {
    const Fault& f = GetParam();
    if (f.rootCanWriteAnyway && geteuid() == 0)
        GTEST_SKIP() << "runs as root, whom file permissions do not stop";
    const QString broken = base() + (f.dataFile ? ".grf" : ".txt");

    ASSERT_TRUE(rig.start(base()));
    rig.tick(1001);
    ASSERT_TRUE(f.make(broken));
    rig.tick(1002);
    rig.tick(1003);
    rig.tick(1004);
    ASSERT_EQ(rig.errors(), 1);
    EXPECT_EQ(rig.prompts.asked.last(),
              QStringLiteral("error:Не вдалося записати файл «%1»: %2")
                  .arg(QDir::toNativeSeparators(broken), QString::fromUtf8(f.reason)));
    EXPECT_EQ(rig.display.count(), 3 + 4);
    EXPECT_EQ(rig.graph.count(), 4);

    ASSERT_TRUE(f.undo(broken));
    rig.tick(1005);
    EXPECT_EQ(rig.errors(), 1);

    // A reading goes into both files or into neither: the readings of the fault are in neither.
    const QStringList samples{"10:00:01   -   1001", "10:00:05   -   1005"};
    const QStringList records = dataRecord("10:00:01", 1001) + dataRecord("10:00:05", 1005);
    const QStringList log = linesOf(base() + ".txt");
    const QStringList data = linesOf(base() + ".grf");
    EXPECT_EQ(f.dataFile ? log.mid(3) : log.mid(log.size() - 1),
              f.dataFile ? samples : samples.mid(1));
    EXPECT_EQ(f.dataFile ? data.mid(data.size() - 3) : data, f.dataFile ? records.mid(3) : records);
    for (const char* text : {"1002", "1003", "1004"}) {
        EXPECT_FALSE(log.join('\n').contains(text));
        EXPECT_FALSE(data.join('\n').contains(text));
    }
}

INSTANTIATE_TEST_SUITE_P(DiskFault, SessionFileFault,
                         ::testing::Values(Fault{"dataFileBecomesAFolder", true, replaceByFolder,
                                                 removeFolder, "це тека, а не файл", false},
                                           Fault{"logBecomesAFolder", false, replaceByFolder,
                                                 removeFolder, "це тека, а не файл", false},
                                           Fault{"dataFileMadeReadOnly", true, makeReadOnly,
                                                 makeWritable, "немає доступу", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The log is the one that carries the day headers: while it cannot be written the list must not
// take a day header at every reading.
TEST(DiskFault, aDayChangeWhileTheLogIsUnwritableGivesOneDayHeaderInListAndLog) {
    QTemporaryDir dir;
    SessionRig rig;
    rig.clock.set(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 58)));
    const QString base = dir.filePath("run");
    ASSERT_TRUE(rig.start(base));
    rig.tick(1001); // 23:59:59
    ASSERT_TRUE(replaceByFolder(base + ".txt"));
    rig.tick(1002, std::chrono::seconds(2)); // 00:00:01, the next day
    rig.tick(1003);
    ASSERT_TRUE(removeFolder(base + ".txt"));
    rig.tick(1004);
    rig.tick(1005);

    EXPECT_EQ(rig.errors(), 1);
    EXPECT_EQ(
        rig.display.lines().mid(3),
        (QStringList{"23:59:59   -   1001", "------- 16.12.2026 -------", "00:00:01   -   1002",
                     "00:00:02   -   1003", "00:00:03   -   1004", "00:00:04   -   1005"}));
    EXPECT_EQ(linesOf(base + ".txt"), (QStringList{"----- 16.12.2026 -----", "00:00:03   -   1004",
                                                   "00:00:04   -   1005"}));
    EXPECT_EQ(rig.session.recorder().files().logDate(), QDate(2026, 12, 16));
}

// A small file system of its own, so that "full" is reached at once; needs root and mount.
class FullDisk : public ::testing::Test {
protected:
    SmallDisk small;
    QString disk;

    void SetUp() override {
        if (!small.mounted())
            GTEST_SKIP() << small.skipReason();
        disk = small.path();
    }
    bool fill(const QString& path) { return SmallDisk::fill(path); }
};

TEST_F(FullDisk, isReportedOnceAndLeavesNoBrokenLineOrRecordWhenSpaceComesBack) {
    SessionRig rig;
    const QString base = disk + "/run";
    ASSERT_TRUE(rig.start(base));
    rig.tick(1);
    ASSERT_TRUE(fill(disk + "/filler"));

    // The files' last blocks still have room; the fault shows once one of them is full.
    int value = 1;
    while (rig.errors() == 0 && value < 2000)
        rig.tick(++value);
    ASSERT_EQ(rig.errors(), 1) << "the disk never refused a reading";
    EXPECT_TRUE(rig.prompts.asked.last().endsWith(": на диску немає місця"))
        << rig.prompts.asked.last();
    EXPECT_TRUE(rig.prompts.asked.last().contains(base)) << rig.prompts.asked.last();
    const int failedFrom = value;
    for (int i = 0; i < 3; ++i)
        rig.tick(++value);
    EXPECT_EQ(rig.errors(), 1);
    EXPECT_EQ(rig.graph.count(), value);

    ASSERT_TRUE(QFile::remove(disk + "/filler"));
    rig.tick(++value);
    rig.tick(++value);
    EXPECT_EQ(rig.errors(), 1);

    // Every line of the log is whole, and the data file reads to its end.
    const QRegularExpression sample(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d   -   (\\d+)$"));
    const QStringList log = linesOf(base + ".txt").mid(3);
    ASSERT_FALSE(log.isEmpty());
    for (const QString& line : log)
        EXPECT_TRUE(sample.match(line).hasMatch()) << line;
    EXPECT_EQ(sample.match(log.last()).captured(1).toInt(), value);

    const auto file = Cp1251TextFile::read(base + ".grf");
    ASSERT_FALSE(file.error);
    const DataFileContent content = ReferenceDataFileReader(rig.formats).read(file.lines);
    EXPECT_FALSE(content.error) << content.error->line << ": " << content.error->message;
    ASSERT_FALSE(content.records.isEmpty());
    EXPECT_EQ(content.records.last().value, value);
    EXPECT_LT(content.records.size(), value); // the readings of the fault are missing
    for (qsizetype i = 1; i < content.records.size(); ++i)
        EXPECT_LT(content.records[i - 1].value, content.records[i].value);
    EXPECT_GE(failedFrom, 2);
}

} // namespace

namespace {

// What is written whole over an existing file on a full disk fails with the reason and leaves the
// old file byte for byte, with no temporary file beside it.
struct WholeWriter {
    const char* name;
    std::function<std::optional<FileError>(const QString&)> write;
};

void PrintTo(const WholeWriter& w, std::ostream* os) {
    *os << w.name;
}

class FullDiskUnderAWholeFile : public FullDisk,
                                public ::testing::WithParamInterface<WholeWriter> {};

TEST_P(FullDiskUnderAWholeFile, failsWithTheReasonAndLeavesTheOldFileAsItWas) {
    const QByteArray old = "the old file, which must survive\r\n";
    const QString target = small.file("target");
    ASSERT_TRUE(small.fillAround("target", old));
    const std::optional<FileError> error = GetParam().write(target);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message(),
              QStringLiteral("Не вдалося записати файл «%1»: на диску немає місця").arg(target));
    EXPECT_EQ(SessionRig::bytesOf(target), old);
    EXPECT_EQ(small.files(), QStringList{"target"});
}

INSTANTIATE_TEST_SUITE_P(
    DiskFault, FullDiskUnderAWholeFile,
    ::testing::Values(
        WholeWriter{"smallAtOnce",
                    [](const QString& f) { return WholeFile::write(f, QByteArray(100, 'y')); }},
        WholeWriter{"largerThanTheDisk",
                    [](const QString& f) { return WholeFile::write(f, QByteArray(1 << 20, 'y')); }},
        WholeWriter{"linesWrittenWhole",
                    [](const QString& f) {
                        return Cp1251TextFile::write(f, QStringList(5000, "10:00:00   -   1000"),
                                                     Cp1251TextFile::Mode::Whole);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullDisk, saveAsOverAnExistingListIsReportedAndLeavesItAsItWas) {
    QTemporaryDir sessionDir;
    SessionRig rig;
    ASSERT_TRUE(rig.start(sessionDir.filePath("run")));
    for (int i = 0; i < 5; ++i)
        rig.tick(1000 + i);
    const QByteArray old = "------- 14.12.2026 -------\r\n09:00:00   -   900\r\n";
    ASSERT_TRUE(small.fillAround("list .txt", old));

    rig.prompts.saveAnswers.enqueue(small.file("list"));
    rig.prompts.warningAnswers.enqueue(true); // yes, write over it
    rig.session.saveAs();
    ASSERT_EQ(rig.errors(), 1);
    EXPECT_EQ(rig.prompts.asked.last(),
              QStringLiteral("error:Не вдалося записати файл «%1»: на диску немає місця")
                  .arg(small.file("list .txt")));
    EXPECT_EQ(SessionRig::bytesOf(small.file("list .txt")), old);
    EXPECT_EQ(small.files(), QStringList{"list .txt"});
}

} // namespace

namespace {

// The disk fills and frees again five times over a night: every reading is in both files or in
// neither, so the log and the data file hold the same readings afterwards.
TEST_F(FullDisk, fiveEpisodesLeaveTheLogAndTheDataFileWithTheSameReadings) {
    SessionRig rig;
    const QString base = disk + "/run";
    ASSERT_TRUE(rig.start(base));
    int value = 0;
    for (int episode = 1; episode <= 5; ++episode) {
        ASSERT_TRUE(fill(disk + "/filler"));
        while (rig.errors() < episode && value < 20'000)
            rig.tick(++value);
        ASSERT_EQ(rig.errors(), episode) << "the disk never refused a reading";
        EXPECT_TRUE(rig.prompts.errorDetails.last().contains(SessionFiles::inNeitherFileText()));
        rig.tick(++value);
        ASSERT_TRUE(QFile::remove(disk + "/filler"));
        rig.tick(++value);
    }
    EXPECT_EQ(rig.graph.count(), value);

    const QRegularExpression sample(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d   -   (\\d+)$"));
    QList<qint32> logged;
    for (const QString& line : linesOf(base + ".txt").mid(3)) {
        const auto match = sample.match(line);
        ASSERT_TRUE(match.hasMatch()) << line;
        logged << match.captured(1).toInt();
    }
    const auto file = Cp1251TextFile::read(base + ".grf");
    ASSERT_FALSE(file.error);
    const DataFileContent content = ReferenceDataFileReader(rig.formats).read(file.lines);
    ASSERT_FALSE(content.error) << content.error->line << ": " << content.error->message;
    QList<qint32> recorded;
    for (const auto& record : content.records)
        recorded << record.value;
    EXPECT_EQ(logged, recorded);
    EXPECT_LT(recorded.size(), value - 5); // each episode lost its readings, in both files
    EXPECT_EQ(recorded.last(), value);
}

} // namespace
