#include "DataFileLoader.h"

#include "Cp1251TextFile.h"
#include "DateSeparatorRule.h"
#include "QtPrinters.h"
#include "ShownReadings.h"
#include "TextFormats.h"

#include <gtest/gtest.h>

using namespace vezha;

namespace {

const QString kTimeHeader = QStringLiteral("  Час             Темп");
const QString kUnitHeader = QStringLiteral(" виміру            C");
const QString kEnd(31, u'-');

QStringList header(const QString& date) {
    return {QStringLiteral("------- %1 -------").arg(date), kTimeHeader, kUnitHeader};
}

class DataFileLoaderTest : public testing::Test {
protected:
    LoadedDataFile load(const QStringList& lines) const {
        return DataFileLoader(formats).load(Cp1251TextFile::encode(lines));
    }
    // The list and the graph that show what was loaded.
    std::unique_ptr<ShownReadings> shown(LoadedDataFile loaded) const {
        auto s = std::make_unique<ShownReadings>(formats);
        s->show(std::move(loaded));
        return s;
    }

    DateSeparatorRule rule;
    TextFormats formats{{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule};
};

TEST_F(DataFileLoaderTest, twoRecordsOfOneDayGiveHeadersSamplesTheEndLineAndBluePoints) {
    LoadedDataFile loaded =
        load({"14.12.2026", "09:30:00", "0042", "14.12.2026", "9:31:00", "-1500"});
    EXPECT_FALSE(loaded.error.has_value());
    EXPECT_EQ(loaded.caption, QString("14.12.2026"));
    const auto s = shown(std::move(loaded));
    EXPECT_EQ(s->display.lines(), (header("14.12.2026") +
                                   QStringList{"09:30:00   -   42", "9:31:00   -   -1500", kEnd}));
    ASSERT_EQ(s->graph.count(), 2);
    EXPECT_EQ(s->graph.colour(0), GraphSeries::Blue);
    EXPECT_DOUBLE_EQ(s->graph.x(0), 46370 + 9.5 / 24); // 14.12.2026 is day 46370 after 30.12.1899
    EXPECT_EQ(s->graph.y(0), 42);
    EXPECT_EQ(s->labels(),
              (QStringList{"14.12.2026 09:30:00", "14.12.2026 9:31:00"})); // the time as it stands
    EXPECT_EQ(s->graph.y(1), -1500);
}

// Line 0 heads the list as it stands; later day headers and the labels are formatted from the
// dates read, here with the two-digit year of the format.
TEST_F(DataFileLoaderTest, aNewDayAddsOneHeaderFormattedFromItsDate) {
    const TextFormats shortYear{{"dd.MM.yy", ".", "HH:mm:ss", ":", {}, {}}, rule};
    LoadedDataFile loaded = DataFileLoader(shortYear).load(Cp1251TextFile::encode(
        {"14.12.2026", "23:59:00", "1000", "15.12.2026", "00:01:00", "1001", "15.12.2026",
         "00:02:00", "1002", "14.12.2026", "00:03:00", "1003"}));
    EXPECT_FALSE(loaded.error.has_value());
    EXPECT_EQ(loaded.caption, QString("14.12.2026"));
    ShownReadings s(shortYear);
    s.show(std::move(loaded));
    EXPECT_EQ(s.display.lines(),
              (header("14.12.2026") + QStringList{"23:59:00   -   1000", "------- 15.12.26 -------",
                                                  "00:01:00   -   1001", "00:02:00   -   1002",
                                                  "------- 14.12.26 -------", "00:03:00   -   1003",
                                                  kEnd}));
    // The graph sorts them by date and time: the date counts, not only the time.
    EXPECT_EQ(s.labels(), (QStringList{"14.12.26 00:03:00", "14.12.26 23:59:00",
                                       "15.12.26 00:01:00", "15.12.26 00:02:00"}));
}

// What a session leaves that ended before its first reading: a list with the end line only.
TEST_F(DataFileLoaderTest, anEmptyFileIsASessionWithoutReadings) {
    LoadedDataFile loaded = load({});
    EXPECT_FALSE(loaded.error.has_value());
    EXPECT_FALSE(loaded.caption.has_value());
    const auto s = shown(std::move(loaded));
    EXPECT_EQ(s->display.lines(), QStringList{kEnd});
    EXPECT_EQ(s->graph.count(), 0);
}

struct BadFile {
    const char* name;
    QStringList lines;
    std::optional<QString> caption;
    QStringList shown; // the list's lines
    int points;
    int errorLine;
    const char* message;
};

class LoadingABadFile : public DataFileLoaderTest, public testing::WithParamInterface<BadFile> {};

TEST_P(LoadingABadFile, keepsTheRecordsBeforeTheErrorWithoutTheEndLine) {
    const BadFile& c = GetParam();
    LoadedDataFile loaded = load(c.lines);
    EXPECT_EQ(loaded.caption, c.caption);
    ASSERT_TRUE(loaded.error.has_value());
    EXPECT_EQ(loaded.error->line, c.errorLine);
    EXPECT_EQ(loaded.error->message, QString(c.message));
    const auto s = shown(std::move(loaded));
    EXPECT_EQ(s->display.lines(), c.shown);
    EXPECT_EQ(s->graph.count(), c.points);
}

const QStringList kRecord{"14.12.2026", "10:00:00", "1"};
const QStringList kRecordShown = header("14.12.2026") + QStringList{"10:00:00   -   1"};

INSTANTIATE_TEST_SUITE_P(
    Files, LoadingABadFile,
    testing::Values(BadFile{"badFirstDate",
                            {"yesterday", "10:00:00", "1"},
                            "yesterday",
                            {},
                            0,
                            1,
                            "«yesterday» — неправильна дата"},
                    // The first date was read: the list has its header, though no record is whole.
                    BadFile{"onlyADate",
                            {"14.12.2026"},
                            "14.12.2026",
                            header("14.12.2026"),
                            0,
                            2,
                            "запис неповний: бракує часу"},
                    BadFile{"badLaterDate", kRecord + QStringList{"31.02.2026", "10:00:01", "2"},
                            "14.12.2026", kRecordShown, 1, 4, "«31.02.2026» — неправильна дата"},
                    BadFile{"badTime", kRecord + QStringList{"14.12.2026", "25:00", "2"},
                            "14.12.2026", kRecordShown, 1, 5, "«25:00» — неправильний час"},
                    BadFile{"missingValue", kRecord + QStringList{"14.12.2026", "10:00:01"},
                            "14.12.2026", kRecordShown, 1, 6, "запис неповний: бракує значення"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file is read a block at a time and its blocks parsed side by side; what it shows, and where
// an error is found, must not depend on where the blocks end. Compared with the file read as one
// block.
void expectSameAsOneBlock(const LoadedDataFile& got, const LoadedDataFile& expected,
                          const TextFormats& formats) {
    EXPECT_FALSE(got.cancelled);
    EXPECT_EQ(got.caption, expected.caption);
    ASSERT_EQ(got.error.has_value(), expected.error.has_value());
    if (got.error) {
        EXPECT_EQ(got.error->line, expected.error->line);
        EXPECT_EQ(got.error->message, expected.error->message);
    }
    ShownReadings a(formats), b(formats);
    a.show(expected);
    b.show(got);
    ASSERT_EQ(b.graph.count(), a.graph.count());
    EXPECT_EQ(b.display.lines(), a.display.lines());
    EXPECT_EQ(b.labels(), a.labels());
    EXPECT_EQ(b.xs(), a.xs());
}

// `records` records from 1 December 2026, `perDay` a day, every record the same length.
QStringList recordLines(qsizetype records, qsizetype perDay) {
    QStringList lines;
    const QDate first(2026, 12, 1);
    for (qsizetype i = 0; i < records; ++i) {
        const QDateTime at(first.addDays(i / perDay), QTime(0, 0).addSecs(int(i % perDay)));
        lines << at.date().toString("dd.MM.yyyy") << at.time().toString("HH:mm:ss")
              << QString::number(1000 + i % 1000);
    }
    return lines;
}

struct SmallBlocksCase {
    const char* name;
    QStringList lines;
    const char* lineEnd; // in place of CR LF
    int errorLine;       // 0 for none
};

class LoadingInSmallBlocks : public DataFileLoaderTest,
                             public testing::WithParamInterface<SmallBlocksCase> {};

// A record here is 28 bytes with CR LF: blocks of 1 to 60 bytes end inside a line, between a CR
// and its LF, inside a record and at a record's end, each more than once.
TEST_P(LoadingInSmallBlocks, showsWhatReadingInOneBlockShows) {
    const SmallBlocksCase& c = GetParam();
    QByteArray bytes = Cp1251TextFile::encode(c.lines);
    bytes.replace("\r\n", c.lineEnd);
    const LoadedDataFile whole = DataFileLoader(formats).load(bytes);
    ASSERT_EQ(whole.error ? whole.error->line : 0, c.errorLine);
    for (const int parts : {1, 3}) {
        for (qsizetype blockSize = 1; blockSize <= 60; ++blockSize) {
            SCOPED_TRACE(testing::Message() << parts << " threads, blocks of " << blockSize);
            DataFileLoader loader(formats);
            loader.parts = parts;
            loader.blockSize = blockSize;
            expectSameAsOneBlock(loader.load(bytes), whole, formats);
        }
    }
}

QStringList withLine(QStringList lines, qsizetype at, const QString& line) {
    lines[at] = line;
    return lines;
}

const QStringList kTwentyRecords = recordLines(20, 7);

INSTANTIATE_TEST_SUITE_P(
    Files, LoadingInSmallBlocks,
    testing::Values(
        SmallBlocksCase{"crLf", kTwentyRecords, "\r\n", 0},
        // A CR at the end of a block may be the first half of a CR LF: only more bytes tell.
        SmallBlocksCase{"crAlone", kTwentyRecords, "\r", 0},
        SmallBlocksCase{"lf", kTwentyRecords, "\n", 0},
        SmallBlocksCase{"aTimeOfItsOwn", withLine(kTwentyRecords, 3 * 9 + 1, "1:00:09"), "\r\n", 0},
        // Well past the first block: the line number counts every block before it.
        SmallBlocksCase{"damagedLineInALaterBlock", withLine(kTwentyRecords, 3 * 12 + 1, "25:00"),
                        "\r\n", 3 * 12 + 2},
        SmallBlocksCase{"lastRecordCut", kTwentyRecords.first(3 * 19 + 2), "\r\n", 3 * 19 + 3},
        SmallBlocksCase{"lineTooLong", withLine(kTwentyRecords, 3 * 15 + 2, QString(1500, u'7')),
                        "\r\n", 3 * 15 + 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Blocks of a size the program reads: the line ends before the last few thousand bytes of each
// are counted, not walked, here with every kind of line end mixed.
TEST_F(DataFileLoaderTest, largeBlocksWithMixedLineEndsShowWhatOneBlockShows) {
    constexpr qsizetype records = 30'000;
    const QStringList lines = recordLines(records, 10'000);
    for (const qsizetype bad : {qsizetype(-1), qsizetype(21'111)}) {
        QByteArray bytes;
        const char* const ends[] = {"\r\n", "\r", "\n", "\r\n", "\n", "\r"};
        for (qsizetype i = 0; i < lines.size(); ++i)
            bytes += (i == bad * 3 ? QByteArray("99.99.2026") : lines[i].toLatin1()) + ends[i % 6];
        const LoadedDataFile whole = DataFileLoader(formats).load(bytes);
        ASSERT_EQ(whole.error.has_value(), bad >= 0);
        if (whole.error)
            EXPECT_EQ(whole.error->line, bad * 3 + 1);
        else
            EXPECT_EQ(qsizetype(whole.readings.readings.size()), records);
        for (const qsizetype blockSize : {qsizetype(20'000), qsizetype(64 << 10)}) {
            SCOPED_TRACE(testing::Message() << "blocks of " << blockSize);
            DataFileLoader loader(formats);
            loader.parts = 3;
            loader.blockSize = blockSize;
            expectSameAsOneBlock(loader.load(bytes), whole, formats);
        }
    }
}

// A stop asked for before the load begins ends it at once, whatever the size of the blocks.
TEST_F(DataFileLoaderTest, aStopRequestedEndsTheLoadCancelled) {
    const QByteArray bytes = Cp1251TextFile::encode(recordLines(10'000, 10'000));
    std::stop_source stop;
    stop.request_stop();
    for (const qsizetype blockSize : {qsizetype(100), qsizetype(1) << 20}) {
        DataFileLoader loader(formats);
        loader.blockSize = blockSize;
        const LoadedDataFile loaded = loader.load(bytes, {nullptr, stop.get_token()});
        EXPECT_TRUE(loaded.cancelled);
        EXPECT_TRUE(loaded.readings.readings.empty());
    }
}

} // namespace
