// The CSV export: header, ISO 8601 local date and time to the second, CR LF, every point or a
// range of them, from graph points and from a data file read as the program reads it.
#include "CsvExport.h"
#include "Cp1251Bytes.h"
#include "CsvWriter.h"

#include "DateSeparatorRule.h"
#include "DateTimeNumber.h"
#include "QtPrinters.h"
#include "RegularFile.h"
#include "ShownReadings.h"
#include "TempDir.h"
#include "TextFormats.h"

#include "Cp1251Codec.h"
#include <QFile>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace vezha;

namespace {

// Builds a point's x value as the sum of its date part and its time part. Points made this way
// compare directly with the range bounds passed to fromPoints.
double at(QDate date, QTime time) {
    return DateTimeNumber::fromDate(date) + DateTimeNumber::fromTime(time);
}

// Every export begins with this line, even one with no rows. Like each row, it ends in CR LF.
const QByteArray kHeader = "datetime,temperature_c\r\n";

// A data file's bytes converted from a real file as vezha-export converts it: the pieces taken,
// joined, and how many there were.
struct Converted {
    // What fromDataFile returns: the error if any, the count of records read, and whether every
    // piece was taken.
    CsvExport::DataFileCsv read;
    // Every piece handed to the callback, joined in the order the pieces came.
    QByteArray csv;
    // Counts the callback's calls. It stays 0 when nothing is handed on.
    int pieces = 0;
};
// Writes the bytes to a temporary file, opens it as a RegularFile and converts it. Each piece goes
// to the callback, which appends it and asks `takes` whether to go on. The default piece size, 1
// << 20 = 1048576 bytes, lets every small test file come as one piece. The default `takes` accepts
// all pieces.
Converted convert(
    const QByteArray& bytes, const TextFormats& formats, qsizetype piece = qsizetype(1) << 20,
    const std::function<bool(int)>& takes = [](int) { return true; }) {
    TempDir dir;
    const QString name = dir.file("data.grf");
    QFile written(name);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(written.open(QIODevice::WriteOnly) && written.write(bytes) == bytes.size());
    written.close();
    Converted out;
    RegularFile file(name);
    // On an open error the failure is recorded and `out` is returned unchanged: no csv and pieces
    // 0.
    if (const auto error = file.open()) {
        ADD_FAILURE() << error->message().toStdString();
        return out;
    }
    out.read = CsvExport::fromDataFile(
        file, formats,
        [&](const QByteArray& csv) {
            out.csv += csv;
            // The count goes up before `takes` is asked, so the first piece is number 1. With
            // `piece < 2`, piece 1 is taken and piece 2 refused.
            return takes(++out.pieces);
        },
        piece);
    return out;
}

} // namespace

TEST(CsvExport, noPointsGiveTheHeaderAlone) {
    EXPECT_EQ(CsvExport::fromPoints(SeriesRig().series()), kHeader);
    // Nor an empty data file, what a session leaves that ended before its first reading.
    DateSeparatorRule rule;
    const TextFormats formats(LocaleFormats{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule);
    const Converted empty = convert({}, formats);
    EXPECT_EQ(empty.csv, kHeader);
    EXPECT_FALSE(empty.read.error.has_value());
}

struct RowCase {
    const char* name;
    QDate date;
    QTime time;
    double temperature;
    const char* row;
};

class CsvRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(CsvRow, fromAPointAndFromADateAndTime) {
    const RowCase& c = GetParam();
    // Graph points hold qint32 degrees, so the 1000.5 case is checked only through CsvWriter.
    if (c.temperature == std::trunc(c.temperature)) { // the graph holds whole degrees
        const SeriesRig points{{at(c.date, c.time), qint32(c.temperature)}};
        EXPECT_EQ(CsvExport::fromPoints(points.series()), kHeader + c.row);
    }
    CsvWriter writer;
    writer.add(c.date, c.time, c.temperature);
    EXPECT_EQ(writer.bytes(), kHeader + c.row);
    // One add gives one row. The header is not counted.
    EXPECT_EQ(writer.rows(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRow,
    ::testing::Values(
        RowCase{"morning", QDate(2026, 12, 14), QTime(9, 0), 1000, "2026-12-14T09:00:00,1000\r\n"},
        RowCase{"midnight", QDate(2026, 1, 1), QTime(0, 0), 412, "2026-01-01T00:00:00,412\r\n"},
        RowCase{"lastSecond", QDate(2026, 12, 31), QTime(23, 59, 59), 2000,
                "2026-12-31T23:59:59,2000\r\n"},
        // A recorded reading keeps the milliseconds of its clock reading; the row, like the time
        // text of the files, shows the whole seconds.
        RowCase{"milliseconds", QDate(2026, 12, 14), QTime(10, 0, 1, 999), 1500,
                "2026-12-14T10:00:01,1500\r\n"},
        RowCase{"zeroAndNegative", QDate(2024, 2, 29), QTime(12, 30, 5), -5,
                "2024-02-29T12:30:05,-5\r\n"},
        RowCase{"large", QDate(2024, 3, 1), QTime(1, 2, 3), 65535, "2024-03-01T01:02:03,65535\r\n"},
        RowCase{"fraction", QDate(2024, 3, 1), QTime(1, 2, 3), 1000.5,
                "2024-03-01T01:02:03,1000.5\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvExport, aRangeTakesExactlyThePointsInsideItEndsIncluded) {
    SeriesRig points;
    for (int minute = 0; minute < 10; ++minute)
        points.add(at(QDate(2026, 12, 14), QTime(9, minute)), 1000 + minute);
    // From 09:03 to 09:05:30 the rows are 09:03, 09:04 and 09:05. The 09:03 point sits on the
    // lower bound and is kept; 09:06 lies past the upper bound.
    const QByteArray csv =
        CsvExport::fromPoints(points.series(), at(QDate(2026, 12, 14), QTime(9, 3)),
                              at(QDate(2026, 12, 14), QTime(9, 5, 30)));
    EXPECT_EQ(csv, kHeader + "2026-12-14T09:03:00,1003\r\n"
                             "2026-12-14T09:04:00,1004\r\n"
                             "2026-12-14T09:05:00,1005\r\n");
    // A range that holds none of the points gives the header alone.
    EXPECT_EQ(CsvExport::fromPoints(points.series(), 50000, 60000), kHeader);
}

TEST(CsvExport, aTwoDayDataFileGivesItsRowsByteForByte) {
    DateSeparatorRule rule;
    const TextFormats formats(LocaleFormats{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule);
    const QByteArray file =
        cp1251({"14.12.2026", "23:58:30", "1200", "14.12.2026", "23:59:59", "1201", "15.12.2026",
                "00:00:00", "1202", "15.12.2026", "00:01:30", "0042"});
    const Converted out = convert(file, formats);
    EXPECT_FALSE(out.read.error);
    EXPECT_EQ(out.read.records, 4);
    EXPECT_EQ(out.csv, QByteArray("datetime,temperature_c\r\n"
                                  "2026-12-14T23:58:30,1200\r\n"
                                  "2026-12-14T23:59:59,1201\r\n"
                                  "2026-12-15T00:00:00,1202\r\n"
                                  "2026-12-15T00:01:30,42\r\n"));
}

TEST(CsvExport, aUsLocaleFileWithDashesAndMarkersReadsAsTheProgramReadsIt) {
    DateSeparatorRule rule;
    const TextFormats formats(LocaleFormats{"M/d/yyyy", "/", "h:mm:ss AP", ":", "AM", "PM"}, rule);
    // The dates use dashes although the locale's separator is "/". "12:00:05 AM" becomes 00:00:05
    // and "11:59:00 PM" becomes 23:59:00.
    const QByteArray file =
        cp1251({"12-14-2026", "11:59:00 PM", "900", "12-15-2026", "12:00:05 AM", "901"});
    const Converted out = convert(file, formats);
    // The streamed message is evaluated only when the expectation fails, that is, only when an
    // error exists.
    EXPECT_FALSE(out.read.error) << out.read.error->message;
    EXPECT_EQ(out.csv, QByteArray("datetime,temperature_c\r\n"
                                  "2026-12-14T23:59:00,900\r\n"
                                  "2026-12-15T00:00:05,901\r\n"));
}

struct BadFileCase {
    const char* name;
    QStringList lines;
    // The line the error names, counted from 1 with date, time and value as separate lines.
    int line;
    // How many whole records were read before the bad line.
    qsizetype records;
};

class CsvBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(CsvBadFile, namesTheLineAndKeepsTheRecordsBeforeIt) {
    const BadFileCase& c = GetParam();
    DateSeparatorRule rule;
    const TextFormats formats(LocaleFormats{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule);
    const Converted out = convert(cp1251(c.lines), formats);
    ASSERT_TRUE(out.read.error);
    EXPECT_EQ(out.read.error->line, c.line);
    EXPECT_FALSE(out.read.error->message.isEmpty());
    EXPECT_EQ(out.read.records, c.records);
    EXPECT_EQ(out.pieces, 0); // nothing of a file with an error is handed on at its end
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvBadFile,
    ::testing::Values(BadFileCase{"badDate", {"14.12.2026", "09:00:00", "1", "nonsense"}, 4, 1},
                      BadFileCase{"badTime", {"14.12.2026", "9h", "1"}, 2, 0},
                      BadFileCase{"badValue", {"14.12.2026", "09:00:00", "x"}, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows go on in pieces as they grow, the same rows as at once; once a piece is refused (an output
// that cannot be written) nothing more is handed on.
TEST(CsvExport, aDataFileGoesOnInPiecesUntilOneIsRefused) {
    DateSeparatorRule rule;
    const TextFormats formats(LocaleFormats{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule);
    QStringList lines;
    // 50 records, 09:00 to 09:49, whose values are their minutes 0 to 49.
    for (int minute = 0; minute < 50; ++minute)
        lines << "14.12.2026" << QTime(9, minute).toString("HH:mm:ss") << QString::number(minute);
    const QByteArray file = cp1251(lines);
    const Converted whole = convert(file, formats);
    EXPECT_EQ(whole.pieces, 1);
    EXPECT_EQ(whole.read.records, 50);

    // With a 100-byte piece size the same rows come in more than ten pieces, and joined they equal
    // the single-piece output.
    const Converted pieces = convert(file, formats, 100);
    EXPECT_EQ(pieces.csv, whole.csv);
    EXPECT_GT(pieces.pieces, 10);
    EXPECT_TRUE(pieces.read.taken);

    // Refusing the second piece stops the handing on: pieces ends at 2 and taken is false. Records
    // still reaches 50, so reading goes through the whole file.
    const Converted refused = convert(file, formats, 100, [](int piece) { return piece < 2; });
    EXPECT_EQ(refused.pieces, 2);
    EXPECT_FALSE(refused.read.taken);
    EXPECT_EQ(refused.read.records, 50);
}

TEST(CsvExport, filtersSayWhatIsWritten) {
    // filter(false) names all readings, while filter(true) names the visible range and ends with
    // the *.csv pattern.
    EXPECT_TRUE(CsvExport::filter(false).contains(QStringLiteral("усі показання")));
    EXPECT_TRUE(CsvExport::filter(true).contains(QStringLiteral("видимий проміжок")));
    EXPECT_TRUE(CsvExport::filter(true).endsWith(QStringLiteral("(*.csv)")));
}
