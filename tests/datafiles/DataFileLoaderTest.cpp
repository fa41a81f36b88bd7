#include "DataFileLoader.h"

#include "Cp1251TextFile.h"
#include "DateSeparatorRule.h"
#include "QtPrinters.h"
#include "ShownReadings.h"
#include "TextFormats.h"

#include <gtest/gtest.h>

using namespace vezha;

namespace {

const QString H1 = QStringLiteral("  Час             Темп");
const QString H2 = QStringLiteral(" виміру            C");
const QString kEnd(31, u'-');

QStringList header(const QString& date) {
    return {QStringLiteral("------- %1 -------").arg(date), H1, H2};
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

// A large file is read in parts at once; what it shows, and where an error is found, must not
// depend on how it was cut.
struct CutCase {
    const char* name;
    qsizetype badRecord;        // the record whose time is spoilt; -1 for none
    qsizetype timeTextOfItsOwn; // a record whose time is written without the leading zero
};

class LoadingInParts : public DataFileLoaderTest, public testing::WithParamInterface<CutCase> {};

TEST_P(LoadingInParts, showsWhatReadingInOrderShows) {
    const CutCase& c = GetParam();
    // Cut in three parts, each at a record's start found near a third.
    constexpr qsizetype records = 60'000;
    QStringList lines;
    lines.reserve(records * 3);
    const QDate first(2026, 12, 1);
    for (qsizetype i = 0; i < records; ++i) {
        const QDateTime at(first.addDays(i / 20'000), QTime(0, 0).addSecs(int(i % 20'000)));
        lines << at.date().toString("dd.MM.yyyy");
        QString time = at.time().toString("HH:mm:ss");
        if (i == c.badRecord)
            time = "99:00:00";
        if (i == c.timeTextOfItsOwn)
            time = at.time().toString("H:mm:ss");
        lines << time << QString::number(500 + i % 1500);
    }
    const QByteArray bytes = Cp1251TextFile::encode(lines);
    DataFileLoader inOrder(formats);
    inOrder.parts = 1;
    DataFileLoader inParts(formats);
    inParts.parts = 3;
    LoadedDataFile expected = inOrder.load(bytes);
    LoadedDataFile got = inParts.load(bytes);

    EXPECT_EQ(got.caption, expected.caption);
    ASSERT_EQ(got.error.has_value(), c.badRecord >= 0);
    if (got.error) {
        EXPECT_EQ(got.error->line, expected.error->line);
        EXPECT_EQ(got.error->line, c.badRecord * 3 + 2);
        EXPECT_EQ(got.error->message, expected.error->message);
    }
    const auto a = shown(std::move(expected));
    const auto b = shown(std::move(got));
    EXPECT_EQ(b->graph.count(), c.badRecord >= 0 ? c.badRecord : records);
    ASSERT_EQ(b->display.count(), a->display.count());
    EXPECT_EQ(b->display.lines(), a->display.lines());
    EXPECT_EQ(b->labels(), a->labels());
}

INSTANTIATE_TEST_SUITE_P(Files, LoadingInParts,
                         testing::Values(CutCase{"clean", -1, 50'001},
                                         CutCase{"errorInTheMiddlePart", 30'000, 5},
                                         CutCase{"errorInTheLastPart", 55'000, 40'000}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
