/*
 * Tests DataFileReader, which reads triples of date, time and value lines, stops at the first bad
 * line and keeps the records before it. The fixture's read runs each input through three paths: a
 * list of lines, one CRLF-joined text, and CP1251 bytes fed record by record to a callback. It
 * checks that all three agree on the first line, the records and the error, then returns the
 * list's result. The cases cover a file on disk, an empty file, a table of bad files and repeated
 * date texts.
 */
#include "recording/DataFileReader.h"
#include "recording/Cp1251TextFile.h"
#include "recording/DateSeparatorRule.h"
#include "recording/TextFormats.h"

#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vezha;

namespace {

// Turns a QString into std::string so it can be compared with the UTF-8 literals of the cases.
std::string str(const QString& s) {
    return s.toStdString();
}

class DataFileReaderTest : public testing::Test {
protected:
    // Reads the lines as a list, as one text and as bytes, which must all agree.
    DataFileContent read(const QStringList& lines) {
        const DataFileContent fromList = reader.read(lines);
        const DataFileContent fromText =
            reader.readText(lines.isEmpty() ? QString() : lines.join("\r\n") + "\n");
        EXPECT_EQ(fromText.firstLine, fromList.firstLine);
        EXPECT_EQ(fromText.error.has_value(), fromList.error.has_value());
        if (fromText.error && fromList.error) {
            EXPECT_EQ(fromText.error->line, fromList.error->line);
            EXPECT_EQ(fromText.error->message, fromList.error->message);
        }
        EXPECT_EQ(fromText.records.size(), fromList.records.size());
        // Compares only the shared prefix, so a size mismatch already reported above cannot index
        // past either list.
        for (qsizetype i = 0; i < std::min(fromText.records.size(), fromList.records.size()); ++i) {
            EXPECT_EQ(fromText.records[i].date, fromList.records[i].date);
            EXPECT_EQ(fromText.records[i].time, fromList.records[i].time);
            EXPECT_EQ(fromText.records[i].timeText, fromList.records[i].timeText);
            EXPECT_EQ(fromText.records[i].value, fromList.records[i].value);
        }
        // Straight from the bytes, record by record: the same records, the same outcome.
        QList<DataRecord> fromBytes;
        // readBytes returns only an outline of first line, record count and error; the records
        // come through the callback as views, so timeText is copied with toString before the view
        // goes.
        const DataFileOutline outline =
            reader.readBytes(Cp1251TextFile::encode(lines), [&](const DataRecordView& r) {
                fromBytes.append({r.date, r.time, r.timeText.toString(), r.value});
            });
        EXPECT_EQ(outline.firstLine, fromList.firstLine);
        EXPECT_EQ(outline.records, fromList.records.size());
        EXPECT_EQ(outline.error.has_value(), fromList.error.has_value());
        if (outline.error && fromList.error) {
            EXPECT_EQ(outline.error->line, fromList.error->line);
            EXPECT_EQ(outline.error->message, fromList.error->message);
        }
        EXPECT_EQ(fromBytes.size(), fromList.records.size());
        for (qsizetype i = 0; i < std::min(fromBytes.size(), fromList.records.size()); ++i) {
            EXPECT_EQ(fromBytes[i].date, fromList.records[i].date);
            EXPECT_EQ(fromBytes[i].time, fromList.records[i].time);
            EXPECT_EQ(fromBytes[i].timeText, fromList.records[i].timeText);
            EXPECT_EQ(fromBytes[i].value, fromList.records[i].value);
        }
        return fromList;
    }

    DateSeparatorRule rule;
    TextFormats formats{{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule};
    // Members are built in declaration order, so rule exists before formats uses it, and formats
    // before the reader.
    DataFileReader reader{formats};
};

TEST_F(DataFileReaderTest, readsTwoRecordsFromARealFile) {
    TempDir dir;
    const QString path = dir.file("run.grf");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written with CRLF endings, a zero-padded value and a single-digit hour, to check what is
        // kept as written and what is parsed.
        file.write("15.12.2026\r\n23:59:58\r\n1234\r\n16.12.2026\r\n0:00:01\r\n0042\r\n");
    }
    // Decodes the file into lines, with an error if it cannot be read.
    const auto lines = Cp1251TextFile::read(path);
    ASSERT_FALSE(lines.error.has_value());
    const DataFileContent content = read(lines.lines);
    EXPECT_FALSE(content.error.has_value());
    EXPECT_EQ(content.firstLine, QString("15.12.2026"));
    ASSERT_EQ(content.records.size(), 2);
    EXPECT_EQ(content.records[0].date, QDate(2026, 12, 15));
    EXPECT_EQ(content.records[0].time, QTime(23, 59, 58));
    EXPECT_EQ(str(content.records[0].timeText), "23:59:58");
    EXPECT_EQ(content.records[0].value, 1234);
    EXPECT_EQ(content.records[1].date, QDate(2026, 12, 16));
    EXPECT_EQ(content.records[1].time, QTime(0, 0, 1));
    EXPECT_EQ(str(content.records[1].timeText), "0:00:01"); // kept as written
    EXPECT_EQ(content.records[1].value, 42);
}

TEST_F(DataFileReaderTest, anEmptyFileIsAnErrorAtLineOne) {
    const DataFileContent content = read({});
    EXPECT_FALSE(content.firstLine.has_value());
    EXPECT_TRUE(content.records.isEmpty());
    ASSERT_TRUE(content.error.has_value());
    EXPECT_EQ(content.error->line, 1);
    EXPECT_EQ(str(content.error->message), "файл порожній");
}

// records is how many whole records come before the error; line counts file lines from 1.
struct BadFileCase {
    const char* name;
    QStringList lines;
    int records; // read before the error
    int line;
    const char* message;
};

class BadDataFile : public DataFileReaderTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(BadDataFile, stopsAtTheFirstBadLineKeepingTheRecordsBefore) {
    const BadFileCase& c = GetParam();
    const DataFileContent content = read(c.lines);
    // firstLine is the first line as written, even when it is not a date.
    EXPECT_EQ(content.firstLine, c.lines.front());
    EXPECT_EQ(content.records.size(), c.records);
    ASSERT_TRUE(content.error.has_value());
    EXPECT_EQ(content.error->line, c.line);
    EXPECT_EQ(str(content.error->message), c.message);
}

const QStringList kRecord = {"15.12.2026", "14:05:07", "1234"};

INSTANTIATE_TEST_SUITE_P(
    Files, BadDataFile,
    testing::Values(
        BadFileCase{
            "firstLineNotADate", {"Дані", "14:05:07", "1"}, 0, 1, "«Дані» — неправильна дата"},
        BadFileCase{"badDate", kRecord + QStringList{"15/12/2026", "14:05:08", "1"}, 1, 4,
                    "«15/12/2026» — неправильна дата"},
        BadFileCase{"badTime", kRecord + QStringList{"15.12.2026", "14:65:08", "1"}, 1, 5,
                    "«14:65:08» — неправильний час"},
        BadFileCase{"badValue", kRecord + QStringList{"15.12.2026", "14:05:08", "12,5"}, 1, 6,
                    "«12,5» — неправильне число"},
        BadFileCase{"valueBeyond32Bits",
                    kRecord + QStringList{"15.12.2026", "14:05:08", "4294967296"}, 1, 6,
                    "«4294967296» — число поза межами 32 біт"},
        BadFileCase{"missingTime", kRecord + QStringList{"15.12.2026"}, 1, 5,
                    "запис неповний: бракує часу"},
        BadFileCase{"missingValue", kRecord + QStringList{"15.12.2026", "14:05:08"}, 1, 6,
                    "запис неповний: бракує значення"},
        BadFileCase{"lastDateBadBeforeMissingTime", kRecord + QStringList{""}, 1, 4,
                    "«» — неправильна дата"}),
    [](const auto& info) { return std::string(info.param.name); });

// Date texts repeat and then alternate (15th, 16th, 15th), so a date parsed once for one text must
// not carry over to a different text.
TEST_F(DataFileReaderTest, sameDateTextsAreParsedOnceButStillChecked) {
    QStringList lines;
    for (int i = 0; i < 3; ++i)
        lines << "15.12.2026" << QStringLiteral("10:00:%1").arg(i, 2, 10, QChar(u'0')) << "7";
    lines << "16.12.2026"
          << "10:00:00"
          << "8"
          << "15.12.2026"
          << "10:00:00"
          << "9";
    const DataFileContent content = read(lines);
    ASSERT_FALSE(content.error.has_value()) << str(content.error->message);
    ASSERT_EQ(content.records.size(), 5);
    EXPECT_EQ(content.records[3].date, QDate(2026, 12, 16));
    EXPECT_EQ(content.records[4].date, QDate(2026, 12, 15));
    EXPECT_EQ(content.records[2].time, QTime(10, 0, 2));
}

} // namespace
