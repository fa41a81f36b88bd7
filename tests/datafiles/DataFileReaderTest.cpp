/*
 * Tests the data file reader by reading the same bytes four ways and requiring them to agree:
 * straight from the bytes through a per-record callback, through a reference reader given the
 * decoded lines, through that reader given one decoded text, and from a real file a block at a
 * time. The fixture's readFile runs all four on every test, so each case checks every path at
 * once. The cases cover a sound file, every kind of line end, a CR LF cut between two blocks, an
 * empty file, damaged files that stop at their first bad line, and repeated date texts.
 */
#include "DataFileReader.h"
#include "Cp1251Codec.h"
#include "Cp1251TextFile.h"
#include "DateSeparatorRule.h"
#include "RegularFile.h"
#include "TextFormats.h"

#include "ReferenceDataFileReader.h"
#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vezha;

namespace {

std::string stdString(const QString& s) {
    return s.toStdString();
}

// Checks the first line, whether there is an error and its line and message, then each record up
// to the shorter count, so a difference in size still reports the records that differ.
void expectSame(const DataFileContent& a, const DataFileContent& b) {
    EXPECT_EQ(a.firstLine, b.firstLine);
    EXPECT_EQ(a.error.has_value(), b.error.has_value());
    if (a.error && b.error) {
        EXPECT_EQ(a.error->line, b.error->line);
        EXPECT_EQ(a.error->message, b.error->message);
    }
    EXPECT_EQ(a.records.size(), b.records.size());
    for (qsizetype i = 0; i < std::min(a.records.size(), b.records.size()); ++i) {
        EXPECT_EQ(a.records[i].date, b.records[i].date);
        EXPECT_EQ(a.records[i].time, b.records[i].time);
        EXPECT_EQ(a.records[i].timeText, b.records[i].timeText);
        EXPECT_EQ(a.records[i].value, b.records[i].value);
    }
}

class DataFileReaderTest : public testing::Test {
protected:
    // Reads straight from the bytes, as the program does, and checks that reading the lines as a
    // list and as one text, each split its own way, agrees.
    DataFileContent readFile(const QByteArray& bytes) {
        DataFileContent fromBytes;
        // The outline carries the first line, the error and the record count, while the records
        // themselves only come through the callback; timeText is turned into a QString with
        // toString before it is stored.
        const DataFileOutline outline = reader.readBytes(bytes, [&](const DataRecordView& r) {
            fromBytes.records.append({r.date, r.time, r.timeText.toString(), r.value});
        });
        // The count the reader reports must equal the number of callbacks it made.
        EXPECT_EQ(outline.records, fromBytes.records.size());
        fromBytes.firstLine = outline.firstLine;
        fromBytes.error = outline.error;

        // Decoded as a list of lines and as one text: the reference reader splits each its own
        // way, and the streamed read must give the same content as the straight one.
        const ReferenceDataFileReader reference(formats);
        expectSame(reference.read(Cp1251TextFile::decode(bytes)), fromBytes);
        expectSame(reference.readText(Cp1251Codec::decode(bytes)), fromBytes);
        expectSame(streamed(bytes), fromBytes);
        return fromBytes;
    }
    // From a file, a block at a time, as vezha-export reads it.
    DataFileContent streamed(const QByteArray& bytes) {
        TempDir dir;
        const QString path = dir.file("data.grf");
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        // An empty result from open means the file is open; the records are then read from it
        // through the same callback as readFile uses.
        RegularFile file(path);
        EXPECT_FALSE(file.open().has_value());
        DataFileContent content;
        const DataFileOutline outline = reader.readFile(file, [&](const DataRecordView& r) {
            content.records.append({r.date, r.time, r.timeText.toString(), r.value});
        });
        content.firstLine = outline.firstLine;
        content.error = outline.error;
        return content;
    }
    DataFileContent read(const QStringList& lines) {
        return readFile(Cp1251TextFile::encode(lines));
    }

    // Members are initialised in this order, and it matters: formats refers to rule, and reader is
    // built from formats.
    DateSeparatorRule rule;
    TextFormats formats{{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule};
    DataFileReader reader{formats};
};

TEST_F(DataFileReaderTest, readsTwoRecordsFromARealFile) {
    TempDir dir;
    const QString path = dir.file("run.grf");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("15.12.2026\r\n23:59:58\r\n1234\r\n16.12.2026\r\n0:00:01\r\n0042\r\n");
    }
    const auto file = Cp1251TextFile::readBytes(path);
    ASSERT_FALSE(file.error.has_value());
    const DataFileContent content = readFile(file.bytes);
    EXPECT_FALSE(content.error.has_value());
    EXPECT_EQ(content.firstLine, QString("15.12.2026"));
    ASSERT_EQ(content.records.size(), 2);
    EXPECT_EQ(content.records[0].date, QDate(2026, 12, 15));
    EXPECT_EQ(content.records[0].time, QTime(23, 59, 58));
    EXPECT_EQ(stdString(content.records[0].timeText), "23:59:58");
    EXPECT_EQ(content.records[0].value, 1234);
    EXPECT_EQ(content.records[1].date, QDate(2026, 12, 16));
    EXPECT_EQ(content.records[1].time, QTime(0, 0, 1));
    // The time text keeps the single-digit hour, while the parsed time is 00:00:01.
    EXPECT_EQ(stdString(content.records[1].timeText), "0:00:01"); // kept as written
    EXPECT_EQ(content.records[1].value, 42);
}

struct LineEndCase {
    const char* name;
    QByteArray bytes;
};

class DataFileLineEnds : public DataFileReaderTest,
                         public testing::WithParamInterface<LineEndCase> {};

TEST_P(DataFileLineEnds, readTheSameRecords) {
    const DataFileContent content = readFile(GetParam().bytes);
    ASSERT_FALSE(content.error.has_value()) << stdString(content.error->message);
    ASSERT_EQ(content.records.size(), 2);
    EXPECT_EQ(stdString(content.records[0].timeText), "14:05:07");
    EXPECT_EQ(content.records[1].value, -2);
}

INSTANTIATE_TEST_SUITE_P(
    CrLfAndMixed, DataFileLineEnds,
    testing::Values(LineEndCase{"crlf",
                                "15.12.2026\r\n14:05:07\r\n1\r\n15.12.2026\r\n14:05:08\r\n-2\r\n"},
                    LineEndCase{"lfNoFinal", "15.12.2026\n14:05:07\n1\n15.12.2026\n14:05:08\n-2"},
                    LineEndCase{"cr", "15.12.2026\r14:05:07\r1\r15.12.2026\r14:05:08\r-2\r"},
                    LineEndCase{"mixed", "15.12.2026\r\n14:05:07\n1\r15.12.2026\n14:05:08\r\n-2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file read a block at a time is cut into blocks anywhere: here a CR LF is cut in two.
TEST_F(DataFileReaderTest, aLineEndAcrossTwoBlocksOfTheFileIsOneLineEnd) {
    const QByteArray record = "15.12.2026\r\n14:05:07\r\n1\r\n";
    // The first two records are padded so that a CR falls on the last byte of the first 1 MiB
    // block: 32 + 33 + 41 940 records of 25 bytes = 1 048 565, so byte 1 048 575 is 10 bytes into
    // a record, the CR after its date.
    QByteArray bytes =
        "15.12.2026\r\n14:05:07\r\n12345678\r\n15.12.2026\r\n14:05:07\r\n123456789\r\n";
    // At least 1.5 MiB, so the file is longer than one block and the CR LF really does span two
    // blocks.
    while (bytes.size() < (3 << 20) / 2)
        bytes += record;
    constexpr qsizetype kBlock = 1 << 20;
    ASSERT_EQ(bytes.mid(kBlock - 1, 2), "\r\n");
    const DataFileContent content = readFile(bytes);
    EXPECT_FALSE(content.error.has_value());
    // Every line ends in CR LF and a record is three lines, so the count of LF bytes divided by
    // three is the number of records.
    EXPECT_EQ(content.records.size(), bytes.count('\n') / 3);
}

// What a session leaves that ended before its first reading.
TEST_F(DataFileReaderTest, anEmptyFileHasNoRecordsAndNoError) {
    const DataFileContent content = read({});
    EXPECT_FALSE(content.firstLine.has_value());
    EXPECT_TRUE(content.records.isEmpty());
    EXPECT_FALSE(content.error.has_value());
}

struct BadFileCase {
    const char* name;
    QStringList lines;
    // The line number counts from 1.
    int records; // read before the error
    int line;
    const char* message;
};

class BadDataFile : public DataFileReaderTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(BadDataFile, stopsAtTheFirstBadLineKeepingTheRecordsBefore) {
    const BadFileCase& c = GetParam();
    const DataFileContent content = read(c.lines);
    // The first line is reported as written, even when it is not a date.
    EXPECT_EQ(content.firstLine, c.lines.front());
    EXPECT_EQ(content.records.size(), c.records);
    ASSERT_TRUE(content.error.has_value());
    EXPECT_EQ(content.error->line, c.line);
    EXPECT_EQ(stdString(content.error->message), c.message);
}

const QStringList kFirstRecord = {"15.12.2026", "14:05:07", "1234"};

INSTANTIATE_TEST_SUITE_P(
    Files, BadDataFile,
    testing::Values(
        BadFileCase{
            "firstLineNotADate", {"Дані", "14:05:07", "1"}, 0, 1, "«Дані» — неправильна дата"},
        BadFileCase{"badDate", kFirstRecord + QStringList{"15/12/2026", "14:05:08", "1"}, 1, 4,
                    "«15/12/2026» — неправильна дата"},
        BadFileCase{"badTime", kFirstRecord + QStringList{"15.12.2026", "14:65:08", "1"}, 1, 5,
                    "«14:65:08» — неправильний час"},
        BadFileCase{"badValue", kFirstRecord + QStringList{"15.12.2026", "14:05:08", "12,5"}, 1, 6,
                    "«12,5» — неправильне число"},
        BadFileCase{"valueBeyond32Bits",
                    kFirstRecord + QStringList{"15.12.2026", "14:05:08", "4294967296"}, 1, 6,
                    "«4294967296» — число поза межами 32 біт"},
        BadFileCase{"missingTime", kFirstRecord + QStringList{"15.12.2026"}, 1, 5,
                    "запис неповний: бракує часу"},
        BadFileCase{"missingValue", kFirstRecord + QStringList{"15.12.2026", "14:05:08"}, 1, 6,
                    "запис неповний: бракує значення"},
        BadFileCase{"lastDateBadBeforeMissingTime", kFirstRecord + QStringList{""}, 1, 4,
                    "«» — неправильна дата"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataFileReaderTest, sameDateTextsAreParsedOnceButStillChecked) {
    QStringList lines;
    for (int i = 0; i < 3; ++i)
        lines << "15.12.2026" << QStringLiteral("10:00:%1").arg(i, 2, 10, QChar(u'0')) << "7";
    // A different date, and then the first date text again, so a date text seen before must not
    // stand in for the date of the record just before it.
    lines << "16.12.2026"
          << "10:00:00"
          << "8"
          << "15.12.2026"
          << "10:00:00"
          << "9";
    const DataFileContent content = read(lines);
    ASSERT_FALSE(content.error.has_value()) << stdString(content.error->message);
    ASSERT_EQ(content.records.size(), 5);
    // Records 3 and 4 show that the repeated text after a change gives its own date, 15.12.2026,
    // not that of 16.12.2026.
    EXPECT_EQ(content.records[3].date, QDate(2026, 12, 16));
    EXPECT_EQ(content.records[4].date, QDate(2026, 12, 15));
    EXPECT_EQ(content.records[2].time, QTime(10, 0, 2));
}

} // namespace
