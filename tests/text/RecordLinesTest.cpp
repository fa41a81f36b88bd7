/*
 * Checks that the header, heading, sample and end lines from RecordLines come out as exact
 * Windows-1251 bytes ending in CR LF when written through Cp1251TextFile into a real file. The
 * expected bytes are put together from the Cyrillic word constants and counted runs of spaces, so
 * every column width is checked byte for byte. It also checks how SessionFileNames builds the log,
 * data and saved-list names from a base name.
 */
#include "RecordLines.h"
#include "Cp1251TextFile.h"
#include "SessionFileNames.h"

#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vezha;

namespace {

// The bytes a line must become on disk: written through the real file code into a real file.
QByteArray bytesOnDisk(const QStringList& lines) {
    // `file` is declared after `dir`, so it is closed before the folder is removed on return; the
    // bytes are already in memory by then.
    TempDir dir;
    const QString path = dir.file("lines.txt");
    // write returns an optional error, so no value means it succeeded.
    EXPECT_FALSE(Cp1251TextFile::write(path, lines, Cp1251TextFile::Mode::Truncate).has_value());
    QFile file(path);
    // An unreadable file yields a marker that can never equal expected bytes, rather than an empty
    // array that could hide the failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QByteArray spaces(int n) {
    return QByteArray(n, ' ');
}

struct LineCase {
    const char* name;
    QString line;
    QByteArray bytes; // without the line end
};

class RecordLineBytes : public testing::TestWithParam<LineCase> {};

TEST_P(RecordLineBytes, areWrittenInWindows1251ExactlyAndEndInCrLf) {
    const LineCase& c = GetParam();
    // Each expected line gets "\r\n" appended, because the file code ends every written line with
    // CR LF, the last one included.
    EXPECT_EQ(bytesOnDisk({c.line}).toHex(' '), (c.bytes + "\r\n").toHex(' '));
}

const QByteArray kChas = "\xD7\xE0\xF1";               // Час
const QByteArray kTemp = "\xD2\xE5\xEC\xEF";           // Темп
const QByteArray kVymiru = "\xE2\xE8\xEC\xB3\xF0\xF3"; // виміру (Ukrainian і is B3)

// The display forms are wider than the log forms. Their day header has seven dashes on each side
// instead of five, and their headings have three more spaces in the gap (13 against 10, 12 against
// 9).
INSTANTIATE_TEST_SUITE_P(
    Shapes, RecordLineBytes,
    testing::Values(
        LineCase{"displayDayHeader", RecordLines::displayDayHeader("15.12.26"),
                 "------- 15.12.26 -------"},
        LineCase{"displayHeading1", RecordLines::displayHeading1(),
                 spaces(2) + kChas + spaces(13) + kTemp},
        LineCase{"displayHeading2", RecordLines::displayHeading2(),
                 spaces(1) + kVymiru + spaces(12) + "C"},
        LineCase{"logDayHeader", RecordLines::logDayHeader("15.12.26"), "----- 15.12.26 -----"},
        LineCase{"logHeading1", RecordLines::logHeading1(), spaces(2) + kChas + spaces(10) + kTemp},
        LineCase{"logHeading2", RecordLines::logHeading2(), spaces(1) + kVymiru + spaces(9) + "C"},
        LineCase{"sampleLine", RecordLines::sampleLine("14:05:07", "1234"), "14:05:07   -   1234"},
        LineCase{"endLine", RecordLines::endLine(), QByteArray(31, '-')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordLines, headingsHaveTheirWidthsAndEndInTheLatinC) {
    // The widths follow from the parts: 2+3+13+4 = 22, 1+6+12+1 = 20, 2+3+10+4 = 19 and 1+6+9+1 =
    // 17 characters.
    EXPECT_EQ(RecordLines::displayHeading1().size(), 22);
    EXPECT_EQ(RecordLines::displayHeading2().size(), 20);
    EXPECT_EQ(RecordLines::logHeading1().size(), 19);
    EXPECT_EQ(RecordLines::logHeading2().size(), 17);
    // U+0043 is the Latin C, which looks the same as the Cyrillic letter; only its code tells them
    // apart.
    EXPECT_EQ(RecordLines::displayHeading2().back().unicode(), 0x43);
    EXPECT_EQ(RecordLines::logHeading2().back().unicode(), 0x43);
}

TEST(RecordLines, aNewLogStartsWithItsThreeHeaderLinesByteForByte) {
    // Three lines written in one call each end in CR LF, and a four-digit year in the day header
    // is kept as given.
    const QByteArray expected = "----- 15.12.2026 -----\r\n" + spaces(2) + kChas + spaces(10) +
                                kTemp + "\r\n" + spaces(1) + kVymiru + spaces(9) + "C\r\n";
    EXPECT_EQ(bytesOnDisk({RecordLines::logDayHeader("15.12.2026"), RecordLines::logHeading1(),
                           RecordLines::logHeading2()})
                  .toHex(' '),
              expected.toHex(' '));
}

TEST(SessionFileNames, appendToTheBaseNameUnchanged) {
    // log and data append ".txt" and ".grf" to the base name, backslashes and all.
    EXPECT_EQ(SessionFileNames::log("C:\\data\\run"), "C:\\data\\run.txt");
    EXPECT_EQ(SessionFileNames::data("C:\\data\\run"), "C:\\data\\run.grf");
    // savedList appends a space before ".txt".
    EXPECT_EQ(SessionFileNames::savedList("C:\\data\\run"), "C:\\data\\run .txt");
    // The log's own name chosen: its ".txt" is not doubled.
    EXPECT_EQ(SessionFileNames::savedList("/tmp/сесія 1.txt"), "/tmp/сесія 1 .txt");
    // The ".txt" ending is recognised whatever its case and comes back lowercase.
    EXPECT_EQ(SessionFileNames::savedList("/tmp/сесія 1.TXT"), "/tmp/сесія 1 .txt");
    // Unlike savedList, log and data strip nothing, so a base name ending in ".txt" gets a second
    // extension.
    EXPECT_EQ(SessionFileNames::log("/tmp/Дані.txt"), "/tmp/Дані.txt.txt");
    EXPECT_EQ(SessionFileNames::data("/tmp/Дані.txt"), "/tmp/Дані.txt.grf");
}

} // namespace
