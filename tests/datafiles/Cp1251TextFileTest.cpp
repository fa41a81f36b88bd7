/*
 * Tests Cp1251TextFile's reading, decoding, encoding and writing, and the Ukrainian error reports
 * it gives when a file cannot be read or written. Each file test works in a fresh TempDir: it puts
 * raw bytes with `put` and checks the result with `contentOf`. Parameterized suites run one check
 * over sets of line endings, bad paths and over-long names, each case named by its `name` field.
 * Failures are checked through FileError's fields and its `message()`, which must start with a
 * fixed Ukrainian phrase, then the native-separator path, and end with the reason.
 */
#include "Cp1251TextFile.h"

#include "TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <system_error>
#include <vector>

using namespace vezha;
using Cp1251TextFile::Mode;
using Cp1251TextFile::Sync;

namespace {

// Returns a marker on a failed open, so a missing file cannot pass a comparison against empty
// content.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct LineEndCase {
    const char* name;
    QByteArray bytes;
};

// Each LineEndCase holds the same four lines with different line terminators.
class LineEnds : public testing::TestWithParam<LineEndCase> {};

// "Дані", an empty line, "14:05:07" and "1234", whatever ends the lines.
TEST_P(LineEnds, giveTheSameLines) {
    TempDir dir;
    const QString path = dir.file("data.grf");
    put(path, GetParam().bytes);
    const auto result = Cp1251TextFile::read(path);
    ASSERT_FALSE(result.error.has_value()) << result.error->message().toStdString();
    EXPECT_EQ(result.lines, (QStringList{"Дані", "", "14:05:07", "1234"}));
}

// Covers CRLF, LF and CR, each with and without a final terminator, plus one file mixing all
// three; each test is named by the case's `name` field.
INSTANTIATE_TEST_SUITE_P(
    CrLfAndMixed, LineEnds,
    testing::Values(LineEndCase{"crlf", "\xC4\xE0\xED\xB3\r\n\r\n14:05:07\r\n1234\r\n"},
                    LineEndCase{"crlfNoFinal", "\xC4\xE0\xED\xB3\r\n\r\n14:05:07\r\n1234"},
                    LineEndCase{"lf", "\xC4\xE0\xED\xB3\n\n14:05:07\n1234\n"},
                    LineEndCase{"lfNoFinal", "\xC4\xE0\xED\xB3\n\n14:05:07\n1234"},
                    LineEndCase{"cr", "\xC4\xE0\xED\xB3\r\r14:05:07\r1234\r"},
                    LineEndCase{"crNoFinal", "\xC4\xE0\xED\xB3\r\r14:05:07\r1234"},
                    LineEndCase{"mixed", "\xC4\xE0\xED\xB3\r\n\n14:05:07\r1234\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes 1 to 255 without CR and LF make 253 bytes that must decode to one line of 253 characters.
TEST(Cp1251TextFile, decodesEveryByteOfTheCodePageAndEncodesItBack) {
    QByteArray all;
    for (int i = 1; i < 256; ++i)
        if (i != '\r' && i != '\n')
            all += char(i);
    const QStringList lines = Cp1251TextFile::decode(all);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].size(), all.size());
    // The index starts at byte 1 and skips two bytes below 0xC0 (LF is 10, CR is 13), so byte 0xC0
    // sits at 0xC0 - 1 - 2 = 189.
    EXPECT_EQ(lines[0][0xC0 - 1 - 2], QChar(u'А')); // C0 is the Cyrillic capital A
    EXPECT_EQ(lines[0].back(), QChar(u'я'));
    // Encoding ends every line with CRLF, so the round trip gives the input plus one "\r\n".
    EXPECT_EQ(Cp1251TextFile::encode(lines), all + "\r\n");
}

TEST(Cp1251TextFile, aCharacterTheCodePageLacksIsWrittenAsOneQuestionMark) {
    const QStringList lines{"Дані", "a\u4E2D\U0001F600b", "C"};
    EXPECT_EQ(Cp1251TextFile::encode(lines), QByteArray("\xC4\xE0\xED\xB3\r\na??b\r\nC\r\n"));
}

TEST(Cp1251TextFile, emptyInputsGiveNoLines) {
    EXPECT_TRUE(Cp1251TextFile::decode({}).isEmpty());
    EXPECT_EQ(Cp1251TextFile::encode({}), QByteArray());
    // A lone terminator still yields one empty line, unlike empty input, which yields none.
    EXPECT_EQ(Cp1251TextFile::decode("\r\n"), QStringList{""});
}

// Truncate drops the old content, and Append adds after it; both work with or without
// Sync::Durable.
TEST(Cp1251TextFile, truncateReplacesAndAppendAddsDurablyOrNot) {
    TempDir dir;
    const QString path = dir.file("run.txt");
    put(path, "old content\r\n");
    EXPECT_FALSE(Cp1251TextFile::write(path, {"a", "Б"}, Mode::Truncate).has_value());
    EXPECT_EQ(contentOf(path), "a\r\n\xC1\r\n");
    EXPECT_FALSE(Cp1251TextFile::write(path, {"c"}, Mode::Append, Sync::Durable).has_value());
    EXPECT_EQ(contentOf(path), "a\r\n\xC1\r\nc\r\n");

    const QString fresh = dir.file("fresh.grf");
    // Writing no lines in Truncate mode still creates the file, with zero bytes.
    EXPECT_FALSE(Cp1251TextFile::write(fresh, {}, Mode::Truncate, Sync::Durable).has_value());
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_EQ(contentOf(fresh), QByteArray());
    const QString appended = dir.file("appended.grf");
    // Append on a file that does not exist creates it.
    EXPECT_FALSE(Cp1251TextFile::write(appended, {"1"}, Mode::Append).has_value());
    EXPECT_EQ(contentOf(appended), "1\r\n");
}

struct BadPathCase {
    const char* name;
    const char* relativePath;
};

class WriteFailure : public testing::TestWithParam<BadPathCase> {};

// Both modes must fail on each bad path and report the operation, the path and a non-empty system
// reason.
TEST_P(WriteFailure, namesTheFileAndTheSystemsReason) {
    TempDir dir;
    // Creates the plain file that the "throughAFile" case uses as if it were a folder.
    put(dir.file("plain"), "x");
    const QString path = dir.file(GetParam().relativePath);
    for (Mode mode : {Mode::Truncate, Mode::Append}) {
        const auto error = Cp1251TextFile::write(path, {"line"}, mode, Sync::Durable);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->fileName, path);
        EXPECT_FALSE(error->reason.isEmpty());
        EXPECT_EQ(error->operation, FileError::Operation::Write);
        const QString message = error->message();
        EXPECT_TRUE(message.startsWith("Не вдалося записати файл «")) << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(error->reason)) << message.toStdString();
    }
}

// Covers a missing parent folder, a parent that is a regular file, and a path naming the temp
// folder itself.
INSTANTIATE_TEST_SUITE_P(Paths, WriteFailure,
                         testing::Values(BadPathCase{"missingFolder", "no such folder/run.txt"},
                                         BadPathCase{"throughAFile", "plain/run.txt"},
                                         BadPathCase{"aFolder", "."}),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes to /dev/full are always refused for lack of space, so this runs only where that device
// exists.
TEST(Cp1251TextFile, aFullDiskIsReportedWithItsReasonInUkrainian) {
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const QStringList lines(2000, "15.12.2026"); // more than any buffer holds
    // Runs with one short line and with the large batch, so both sizes must report the no-space
    // reason.
    for (const QStringList& what : {QStringList{"1"}, lines}) {
        const auto error = Cp1251TextFile::write("/dev/full", what, Mode::Append);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->reason, QStringLiteral("на диску немає місця"));
    }
}

// Covers a folder and a missing file for both readBytes and read; on an error, read returns no
// lines.
TEST(Cp1251TextFile, readingAFolderOrAMissingFileIsAnError) {
    TempDir dir;
    for (const QString& path : {dir.path(), dir.file("missing.grf")}) {
        const auto bytes = Cp1251TextFile::readBytes(path);
        ASSERT_TRUE(bytes.error.has_value()) << path.toStdString();
        EXPECT_TRUE(bytes.error->message().startsWith("Не вдалося прочитати файл «"));
        const auto result = Cp1251TextFile::read(path);
        ASSERT_TRUE(result.error.has_value()) << path.toStdString();
        EXPECT_EQ(result.error->fileName, path);
        EXPECT_FALSE(result.error->reason.isEmpty());
        EXPECT_TRUE(result.error->message().startsWith("Не вдалося прочитати файл «"));
        EXPECT_TRUE(result.lines.isEmpty());
    }
}

struct LongNameCase {
    const char* name;
    QString relativePath;
};

// Test listings name the case, not its bytes.
void PrintTo(const LongNameCase& c, std::ostream* out) {
    *out << c.name;
}

class NameTooLong : public testing::TestWithParam<LongNameCase> {};

// The system's own reason for such a name reads, in some languages, like another fault.
TEST_P(NameTooLong, isTheReasonForAFailedWriteOrRead) {
    // The write must report the full message, and readBytes the same "name too long" reason, in
    // Ukrainian rather than the system's wording.
    TempDir dir;
    const QString path = dir.file(GetParam().relativePath);
    const auto written = Cp1251TextFile::write(path, {"line"}, Mode::Truncate);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->message(),
              QStringLiteral("Не вдалося записати файл «%1»: ім'я файлу задовге")
                  .arg(QDir::toNativeSeparators(path)));
    const auto read = Cp1251TextFile::readBytes(path);
    ASSERT_TRUE(read.error.has_value());
    EXPECT_EQ(read.error->reason, QStringLiteral("ім'я файлу задовге"));
}

// Holds a 304-character file name and a 300-character folder name, both far past the usual
// 255-byte limit for one name.
std::vector<LongNameCase> longNames() {
    std::vector<LongNameCase> cases{{"fileName", QString(300, u'a') + ".grf"},
                                    {"folderName", QString(300, u'a') + "/run.grf"}};
#ifndef Q_OS_WIN
    // 200 letters, but 400 bytes as the system writes them.
    cases.push_back({"cyrillicFileName", QString(200, u'ж')});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Paths, NameTooLong, testing::ValuesIn(longNames()),
                         [](const auto& info) { return std::string(info.param.name); });

// A 255-character folder name is still allowed, so the reason here must be the missing folder, not
// the name length.
TEST(Cp1251TextFile, aFailureOnANameOfTheLongestLengthGivesTheRealReason) {
    TempDir dir;
    const QString path = dir.file(QString(255, u'a') + "/run.grf"); // no such folder
    const auto error = Cp1251TextFile::write(path, {"line"}, Mode::Truncate);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->reason, QStringLiteral("немає такої теки"));
}

TEST(Cp1251TextFile, readsAStreamFromWhereItStands) {
    QByteArray bytes = "skip\r\n\xCF\xF0\xE8\xE2\xB3\xF2\r\n";
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // Seeks past the six bytes of "skip\r\n", so only the second line is read.
    buffer.seek(6);
    const auto result = Cp1251TextFile::read(buffer, "buffer");
    EXPECT_FALSE(result.error.has_value());
    EXPECT_EQ(result.lines, QStringList{"Привіт"});

    // The buffer is never opened: read opens it itself, reads both lines from the start and leaves
    // it closed.
    QBuffer closed(&bytes);
    EXPECT_EQ(Cp1251TextFile::read(closed, "buffer").lines.size(), 2);
    EXPECT_FALSE(closed.isOpen());
}

} // namespace
