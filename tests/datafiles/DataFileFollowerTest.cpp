// Following a data file that another writer appends to: real files in a temporary folder; the
// poll ticks on the test's clock, the file system's watcher through the event loop.
#include "DataFileFollower.h"

#include "DateSeparatorRule.h"
#include "FakeClock.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "TextFormats.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vezha;

namespace {

QByteArray record(int second, int value, const QByteArray& end = "\r\n",
                  const QByteArray& date = "15.12.2026") {
    return date + end + QTime(10, 0).addSecs(second).toString("HH:mm:ss").toLatin1() + end +
           QByteArray::number(value) + end;
}

class DataFileFollowerTest : public testing::Test {
protected:
    DataFileFollowerTest() {
        QObject::connect(&follower, &DataFileFollower::added,
                         [this](const DataFileFollower::Added& a) {
                             if (a.firstLine)
                                 firstLines << *a.firstLine;
                             for (const Reading& r : a.records.readings) {
                                 EXPECT_TRUE(r.opened);
                                 values.push_back(r.value);
                             }
                         });
        QObject::connect(&follower, &DataFileFollower::ended,
                         [this](const ReadError& why) { ended.push_back(why); });
    }

    // The file holds `bytes`, read already as an opening reads them; following starts after.
    void openWith(const QByteArray& bytes, qsizetype lines) {
        write(bytes, QIODevice::WriteOnly);
        follower.start(path, DataFileFollower::Start::after(bytes, lines));
    }
    void append(const QByteArray& bytes) { write(bytes, QIODevice::Append); }
    void write(const QByteArray& bytes, QIODevice::OpenMode mode) {
        QFile f(path);
        ASSERT_TRUE(f.open(mode));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // One tick of the poll: what the file holds now is looked at.
    void poll() { clock.runFor(DataFileFollower::pollInterval); }
    // Lets the watcher and the queued looks run until `enough` or a deadline.
    template <class Enough> void runEventsUntil(Enough enough) {
        QDeadlineTimer deadline(std::chrono::seconds(10));
        while (!enough() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    TempDir dir;
    QString path = dir.file("night.grf");
    DateSeparatorRule rule;
    TextFormats formats{{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule};
    FakeClock clock;
    DataFileFollower follower{formats, clock};
    std::vector<qint32> values;
    QStringList firstLines;
    std::vector<ReadError> ended;
};

TEST_F(DataFileFollowerTest, appendedRecordsArriveOnceEachAndDamageNamesTheFilesLine) {
    openWith(record(0, 1000), 3);
    poll();
    EXPECT_TRUE(values.empty());

    append(record(1, 1001) + record(2, 1002));
    poll();
    EXPECT_EQ(values, (std::vector<qint32>{1001, 1002}));
    append(record(3, 1003, "\r\n", "16.12.2026"));
    poll();
    poll();
    EXPECT_EQ(values, (std::vector<qint32>{1001, 1002, 1003}));
    EXPECT_TRUE(firstLines.isEmpty()); // the file's line 0 was read at opening
    ASSERT_TRUE(ended.empty());

    // Records 5 and 6 follow four: the bad time of record 6 is on the file's line 17.
    append(record(4, 1004) + "16.12.2026\r\n10:00:99\r\n1005\r\n");
    poll();
    EXPECT_EQ(values, (std::vector<qint32>{1001, 1002, 1003, 1004}));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].line, 17);
    EXPECT_FALSE(follower.isFollowing());
    append(record(6, 1006));
    poll();
    EXPECT_EQ(values.size(), 4u);
}

TEST_F(DataFileFollowerTest, anEmptyFileGivesItsFirstLineWithItsFirstRecords) {
    openWith({}, 0);
    append(record(0, 1000) + record(1, 1001));
    poll();
    EXPECT_EQ(values, (std::vector<qint32>{1000, 1001}));
    EXPECT_EQ(firstLines, QStringList{"15.12.2026"});
}

// A recorder under American settings writes "12-15-26" and "10:00:01 AM"; the window under
// Ukrainian ones follows its file in that shape, whether it held records when opened or none.
TEST_F(DataFileFollowerTest, aFileWrittenUnderOtherSettingsIsFollowedInItsOwnShape) {
    const auto us = [](int second, int value) {
        return "12-15-26\r\n" + QTime(10, 0).addSecs(second).toString("h:mm:ss").toLatin1() +
               " AM\r\n" + QByteArray::number(value) + "\r\n";
    };
    for (const bool heldRecords : {true, false}) {
        SCOPED_TRACE(heldRecords ? "records at opening" : "empty at opening");
        values.clear();
        if (heldRecords)
            openWith(us(0, 1000), 3);
        else
            openWith({}, 0);
        append(us(1, 1001) + us(2, 1002));
        poll();
        EXPECT_EQ(values, (std::vector<qint32>{1001, 1002}));
        EXPECT_TRUE(ended.empty()) << ended.front().message.toStdString();
        follower.stop();
    }
}

// A writer may be caught between any two bytes of a record, a line end's CR and LF included:
// the record comes once, whole, when its last line end has come.
class DataFileFollowerSplit : public DataFileFollowerTest,
                              public testing::WithParamInterface<const char*> {};

TEST_P(DataFileFollowerSplit, aRecordWrittenInTwoPartsComesOnceWhole) {
    const QByteArray end = GetParam();
    const QByteArray split = record(1, 1001, end);
    for (qsizetype at = 1; at < split.size(); ++at) {
        SCOPED_TRACE(testing::Message() << "split after byte " << at);
        values.clear();
        openWith(record(0, 1000, end), 3);
        append(split.first(at));
        poll();
        // Only a CR ending the record may stand for its line end: its LF may never come.
        const bool wholeAlready = at == split.size() - 1 && split.endsWith("\r\n");
        EXPECT_EQ(values.size(), wholeAlready ? 1u : 0u);
        append(split.sliced(at) + record(2, 1002, end));
        poll();
        EXPECT_EQ(values, (std::vector<qint32>{1001, 1002}));
        EXPECT_TRUE(ended.empty()) << ended.front().line << ": " << ended.front().message;
    }
}

INSTANTIATE_TEST_SUITE_P(LineEnds, DataFileFollowerSplit, testing::Values("\r\n", "\n", "\r"));

// An opened file whose last line had no line end yet: the end must come before more records.
TEST_F(DataFileFollowerTest, aLastLineWithoutItsEndAtOpeningTakesItsEndFirst) {
    const QByteArray opened = record(0, 1000).chopped(2);
    openWith(opened, 3);
    append("\r\n" + record(1, 1001));
    poll();
    EXPECT_EQ(values, std::vector<qint32>{1001});
    EXPECT_TRUE(ended.empty());

    // Its CR and LF caught apart, each in a look of its own.
    values.clear();
    openWith(opened, 3);
    append("\r");
    poll();
    append("\n" + record(1, 1001));
    poll();
    EXPECT_EQ(values, std::vector<qint32>{1001});
    EXPECT_TRUE(ended.empty()) << ended.front().line << ": " << ended.front().message;

    openWith(opened, 3);
    append("5\r\n" + record(1, 1001)); // the value read as 1000 was 10005
    poll();
    EXPECT_EQ(values, std::vector<qint32>{1001});
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].line, 3);
}

// A complete line that cannot be part of a record ends the following at once, though the writer
// has stopped and no more lines come; a record whose other lines are still to come only waits.
TEST_F(DataFileFollowerTest, aDamagedLineEndsItAsSoonAsItsLineEndIsWritten) {
    const struct {
        const char* name;
        QByteArray appended;
        int line; // 0: waits
    } cases[] = {
        {"a junk date", "hello\r\n", 4},
        {"a junk date ended by a lone CR", "hello\r", 4},
        {"a bad time after a good date", "15.12.2026\n10:61:00\n", 5},
        {"a good date, its time yet to come", "15.12.2026\r\n", 0},
        {"a date still being written", "15.12.20", 0},
        {"a line longer than any of a record", QByteArray(1001, '1'), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ended.clear();
        openWith(record(0, 1000), 3);
        append(c.appended);
        poll();
        if (c.line == 0) {
            EXPECT_TRUE(ended.empty());
            EXPECT_TRUE(follower.isFollowing());
            continue;
        }
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].line, c.line);
    }
}

// What makes a file no longer the one being followed ends following with the reason; nothing
// read afterwards is handed on.
struct FileChange {
    const char* name;
    void (*change)(const QString& path, const QByteArray& opened);
    QString reason;
};

class DataFileFollowerEnd : public DataFileFollowerTest,
                            public testing::WithParamInterface<FileChange> {};

TEST_P(DataFileFollowerEnd, endsWithTheReason) {
    const QByteArray opened = record(0, 1000) + record(1, 1001);
    openWith(opened, 6);
    GetParam().change(path, opened);
    poll();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].line, 0);
    EXPECT_EQ(ended[0].message, GetParam().reason);
    EXPECT_FALSE(follower.isFollowing());
    EXPECT_TRUE(values.empty());
}

void replaceWith(const QString& path, const QByteArray& bytes) {
    const QString other = path + ".new";
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DataFileFollowerEnd,
    testing::Values(FileChange{"truncated",
                               [](const QString& path, const QByteArray& opened) {
                                   ASSERT_TRUE(QFile::resize(path, opened.size() - 10));
                               },
                               "файл скоротився"},
                    FileChange{"emptied",
                               [](const QString& path, const QByteArray&) {
                                   ASSERT_TRUE(QFile::resize(path, 0));
                               },
                               "файл скоротився"},
                    FileChange{"replacedByAnotherRecordingLongerThanIt",
                               [](const QString& path, const QByteArray&) {
                                   replaceWith(path, record(0, 900) + record(1, 901) +
                                                         record(2, 902) + record(3, 903));
                               },
                               "файл замінено іншим"},
                    // The same bytes and more: only the file's identity tells it apart.
                    FileChange{"replacedByALongerCopyOfItself",
                               [](const QString& path, const QByteArray& opened) {
                                   replaceWith(path, opened + record(2, 1002));
                               },
                               "файл замінено іншим"},
                    FileChange{"removed",
                               [](const QString& path, const QByteArray&) {
                                   ASSERT_TRUE(QFile::remove(path));
                               },
                               "файл видалено або перейменовано"},
                    FileChange{"replacedByAFolder",
                               [](const QString& path, const QByteArray&) {
                                   ASSERT_TRUE(QFile::remove(path));
                                   ASSERT_TRUE(QDir().mkdir(path));
                               },
                               "це тека, а не файл"}),
    [](const testing::TestParamInfo<FileChange>& info) { return info.param.name; });

// Changes are told by the file system without waiting for the poll, and a flood larger than one
// look reads is taken in several, none lost or cut at a look's end.
TEST_F(DataFileFollowerTest, theWatcherTellsAtOnceAndAFloodComesWhole) {
    openWith(record(0, 1000), 3);
    QCoreApplication::processEvents(); // the first look, queued by the start
    append(record(1, 1));
    runEventsUntil([&] { return !values.empty(); }); // the test's clock stands: no poll
    ASSERT_EQ(values, std::vector<qint32>{1});

    QByteArray flood;
    const int records = 60'000; // some 1.7 MB
    for (int i = 2; i <= records; ++i)
        flood += record(i % 86'000, i);
    append(flood);
    runEventsUntil([&] { return values.size() >= std::size_t(records); });
    ASSERT_EQ(values.size(), std::size_t(records));
    for (int i = 0; i < records; ++i)
        ASSERT_EQ(values[std::size_t(i)], i + 1);
    EXPECT_TRUE(ended.empty());
}

} // namespace
