/*
 * Tests that DataFileLoader turns an encoded file of date, time and value lines into a caption,
 * the lines of a list, graph points and an optional error. The fixture encodes the given lines
 * with Cp1251TextFile and loads the bytes through a loader built on fixed TextFormats. In the
 * list, each day's records sit under a three-line header and are shown as "time   -   value". The
 * closing dash line is added only when the whole file reads. On a bad file, the records before the
 * error stay and the end line is left out.
 */
#include "recording/DataFileLoader.h"

#include "QtPrinters.h"
#include "recording/Cp1251TextFile.h"
#include "recording/DateSeparatorRule.h"
#include "recording/TextFormats.h"

#include <gtest/gtest.h>

using namespace vezha;

namespace {

// First column heading line under each day's separator line; H2 below it completes the heading.
const QString H1 = QStringLiteral("  Час             Темп");
const QString H2 = QStringLiteral(" виміру            C");
// Thirty-one dashes close the list only when the file was read to its end.
const QString kEnd(31, u'-');

// A day's header is its separator line with the date, followed by the two column headings.
QStringList header(const QString& date) {
    return {QStringLiteral("------- %1 -------").arg(date), H1, H2};
}

class DataFileLoaderTest : public testing::Test {
protected:
    LoadedDataFile load(const QStringList& lines) const {
        // Goes through the encoded bytes so the loader's decoding is exercised, not just its
        // parsing.
        return DataFileLoader(formats).load(Cp1251TextFile::encode(lines));
    }

    DateSeparatorRule rule;
    // The date and time patterns, each with its separator; the last two fields are left empty.
    TextFormats formats{{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule};
};

TEST_F(DataFileLoaderTest, twoRecordsOfOneDayGiveHeadersSamplesTheEndLineAndBluePoints) {
    const LoadedDataFile loaded =
        load({"14.12.2026", "09:30:00", "0042", "14.12.2026", "9:31:00", "-1500"});
    EXPECT_FALSE(loaded.error.has_value());
    EXPECT_EQ(loaded.caption, QString("14.12.2026"));
    EXPECT_EQ(loaded.lines, (header("14.12.2026") +
                             QStringList{"09:30:00   -   42", "9:31:00   -   -1500", kEnd}));
    ASSERT_EQ(loaded.points.size(), 2u);
    const GraphPoint& p = loaded.points[0];
    EXPECT_EQ(p.colour, GraphPoint::Blue);
    EXPECT_EQ(p.label, "14.12.2026 09:30:00");
    // x is the day count plus the time as a fraction of a day: 9:30 is 9.5 h, so 9.5 / 24 ≈ 0.396
    // is added to 46370.
    EXPECT_DOUBLE_EQ(p.x, 46370 + 9.5 / 24); // 14.12.2026 is day 46370 after 30.12.1899
    EXPECT_EQ(p.y, 42);
    EXPECT_EQ(loaded.points[1].label, "14.12.2026 9:31:00"); // the time as it stands
    EXPECT_EQ(loaded.points[1].y, -1500);
}

// Line 0 heads the list as it stands; later day headers and the labels are formatted from the
// dates read, here with the two-digit year of the format.
TEST_F(DataFileLoaderTest, aNewDayAddsOneHeaderFormattedFromItsDate) {
    const TextFormats shortYear{{"dd.MM.yy", ".", "HH:mm:ss", ":", {}, {}}, rule};
    const LoadedDataFile loaded = DataFileLoader(shortYear).load(Cp1251TextFile::encode(
        {"14.12.2026", "23:59:00", "1000", "15.12.2026", "00:01:00", "1001", "15.12.2026",
         "00:02:00", "1002", "14.12.2026", "00:03:00", "1003"}));
    EXPECT_FALSE(loaded.error.has_value());
    // The caption is the first line as written, so it keeps the four-digit year although the
    // format has two.
    EXPECT_EQ(loaded.caption, QString("14.12.2026"));
    EXPECT_EQ(loaded.lines, (header("14.12.2026") +
                             QStringList{"23:59:00   -   1000", "------- 15.12.26 -------",
                                         "00:01:00   -   1001", "00:02:00   -   1002",
                                         "------- 14.12.26 -------", "00:03:00   -   1003", kEnd}));
    ASSERT_EQ(loaded.points.size(), 4u);
    EXPECT_EQ(loaded.points[0].label, "14.12.26 23:59:00");
    EXPECT_EQ(loaded.points[1].label, "15.12.26 00:01:00");
    EXPECT_LT(loaded.points[0].x, loaded.points[1].x); // the date counts, not only the time
}

// One bad input and what the loader must still produce; errorLine counts file lines from 1.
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
    const LoadedDataFile loaded = load(c.lines);
    EXPECT_EQ(loaded.caption, c.caption);
    EXPECT_EQ(loaded.lines, c.shown);
    EXPECT_EQ(int(loaded.points.size()), c.points);
    ASSERT_TRUE(loaded.error.has_value());
    EXPECT_EQ(loaded.error->line, c.errorLine);
    EXPECT_EQ(loaded.error->message, QString(c.message));
}

const QStringList kRecord{"14.12.2026", "10:00:00", "1"};
const QStringList kRecordShown = header("14.12.2026") + QStringList{"10:00:00   -   1"};

// Each case's name becomes the test's suffix through the lambda at the end.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadingABadFile,
    testing::Values(BadFile{"empty", {}, std::nullopt, {}, 0, 1, "файл порожній"},
                    BadFile{"badFirstDate",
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

} // namespace
