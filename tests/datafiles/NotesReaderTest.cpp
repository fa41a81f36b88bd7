// The notes' side-car file: what a line holds, what a person may have typed wrong in it, and how a
// note gets into it.

#include "NotesReader.h"
#include "Note.h"
#include "NotesCsv.h"
#include "NotesFile.h"
#include "NotesFormat.h"
#include "TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vezha;

namespace {

// Every note falls in December 2026, on the 15th unless told, so each case gives only the clock
// time; for example, at(0, 0, 1, 16) is one second past midnight on 16.12.2026.
QDateTime at(int h, int m, int s, int day = 15) {
    return QDateTime(QDate(2026, 12, day), QTime(h, m, s));
}

// One file's bytes and the notes they must read as, in the file's order.
struct GoodCase {
    const char* name;
    QByteArray bytes;
    std::vector<Note> notes;
};
// Only the name is printed, so a failing case is told by its name rather than by its bytes.
void PrintTo(const GoodCase& c, std::ostream* out) {
    *out << c.name;
}

class NotesReaderGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(NotesReaderGood, readsEveryNoteInTheFilesOrder) {
    const NotesReader::Result result = NotesReader::read(GetParam().bytes);
    // gtest builds the streamed message only when the expectation fails, that is when errors is
    // not empty, so front() has an element to read.
    EXPECT_TRUE(result.errors.empty())
        << result.errors.front().line << ": " << result.errors.front().message.toStdString();
    EXPECT_EQ(result.notes, GetParam().notes);
}

// These lines must read with no error. They cover three kinds of line end, a byte-order mark,
// lines that are blank or hold only spaces, backslash escapes for tab, newline, CR and backslash,
// and a tab after the first one, which stays in the text.
INSTANTIATE_TEST_SUITE_P(
    Lines, NotesReaderGood,
    ::testing::Values(
        GoodCase{"crlf",
                 "15.12.2026 10:20:30\tдвері відчинено\r\n16.12.2026 00:00:01\tb\r\n",
                 {{at(10, 20, 30), QStringLiteral("двері відчинено")}, {at(0, 0, 1, 16), "b"}}},
        GoodCase{"lf, lone cr, no end on the last line",
                 "15.12.2026 10:00:00\ta\n15.12.2026 10:00:01\tb\r15.12.2026 10:00:02\tc",
                 {{at(10, 0, 0), "a"}, {at(10, 0, 1), "b"}, {at(10, 0, 2), "c"}}},
        GoodCase{"bom and blank lines",
                 "\xEF\xBB\xBF\r\n15.12.2026 10:00:00\ta\r\n  \r\n\r\n",
                 {{at(10, 0, 0), "a"}}},
        GoodCase{
            "escapes",
            "15.12.2026 10:00:00\tзавантажено:\\tпартія 7\\nдругий рядок \\\\ \\r кінець\r\n",
            {{at(10, 0, 0), QStringLiteral("завантажено:\tпартія 7\nдругий рядок \\ \r кінець")}}},
        GoodCase{"a second tab belongs to the text",
                 "15.12.2026 10:00:00\ta\tb\r\n",
                 {{at(10, 0, 0), "a\tb"}}}));

// One line that must be refused. reasonHas is a piece the message must contain, often the wrong
// text itself, so the person sees what they typed.
struct BadCase {
    const char* name;
    QByteArray line;
    const char* reasonHas;
};
void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

class NotesReaderBad : public ::testing::TestWithParam<BadCase> {};

// The bad line is told with its own line number (blank lines count) and passed over; the notes
// before and after it are read.
TEST_P(NotesReaderBad, isToldWithItsLineAndPassedOver) {
    const QByteArray bytes = "15.12.2026 10:00:00\tbefore\r\n\r\n" + GetParam().line +
                             "\r\n15.12.2026 10:00:02\tafter\r\n";
    const NotesReader::Result result = NotesReader::read(bytes);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].line, 3);
    EXPECT_TRUE(result.errors[0].message.contains(QString::fromUtf8(GetParam().reasonHas)))
        << result.errors[0].message.toStdString();
    EXPECT_EQ(result.notes, (std::vector<Note>{{at(10, 0, 0), "before"}, {at(10, 0, 2), "after"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NotesReaderBad,
    ::testing::Values(BadCase{"no tab", "15.12.2026 10:00:01 text", "табуляції"},
                      BadCase{"time in another spelling", "15.12.26 10:00:01\ttext", "15.12.26"},
                      BadCase{"no such day", "31.02.2026 10:00:01\ttext", "31.02.2026"},
                      BadCase{"unknown escape", "15.12.2026 10:00:01\tC:\\temp\\x", "\\x"},
                      BadCase{"backslash at the end", "15.12.2026 10:00:01\ttext\\", "похила"},
                      BadCase{"empty text", "15.12.2026 10:00:01\t   ", "без тексту"},
                      BadCase{"not utf-8", "15.12.2026 10:00:01\t\xE4\xE2\xE5\xF0\xB3", "UTF-8"}));

// A line another writer has not ended yet is left for later while the file is followed.
TEST(NotesReader, leavesAnUnendedLastLineForLaterWhenAskedTo) {
    // The second line stops in the middle of its time with no line end, as a writer that is still
    // appending would leave it.
    const QByteArray bytes = "15.12.2026 10:00:00\ta\r\n15.12.2026 10:0";
    // With Awaited the unended last line is neither read nor reported. The default read takes that
    // line and reports it as one bad line.
    const auto awaited = NotesReader::read(bytes, NotesReader::LastLine::Awaited);
    EXPECT_EQ(awaited.notes, (std::vector<Note>{{at(10, 0, 0), "a"}}));
    EXPECT_TRUE(awaited.errors.empty());
    EXPECT_EQ(NotesReader::read(bytes).errors.size(), 1u);
}

TEST(NotesReader, readsAStream) {
    QBuffer in;
    in.setData("15.12.2026 10:00:00\ta\r\nbad\r\n");
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const auto result = NotesReader::read(in);
    EXPECT_EQ(result.notes, (std::vector<Note>{{at(10, 0, 0), "a"}}));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].line, 2);
}

TEST(NotesFormat, writesWhatItReadsBack) {
    // The text holds backslash, tab, CR and LF, which are escaped, and guillemets, which pass as
    // they are. Reading the written line back gives the same note.
    const Note note{at(23, 59, 59), QStringLiteral("a\\b\tc\r\nd «e»")};
    const QString line = NotesFormat::line(note);
    EXPECT_EQ(line, QStringLiteral("15.12.2026 23:59:59\ta\\\\b\\tc\\r\\nd «e»"));
    // The written line has no line end, and the default read takes an unended last line.
    EXPECT_EQ(NotesReader::read(line.toUtf8()).notes, std::vector<Note>{note});
}

TEST(NotesFormat, namesTheSideCarAfterTheSession) {
    // The side-car's name is the base followed by .notes. baseNameOf drops .grf and .notes, but
    // keeps .txt and a name with no extension as they are.
    EXPECT_EQ(NotesFormat::fileName("/a/night"), "/a/night.notes");
    EXPECT_EQ(NotesFormat::baseNameOf("/a/night.grf"), "/a/night");
    EXPECT_EQ(NotesFormat::baseNameOf("/a/night.notes"), "/a/night");
    EXPECT_EQ(NotesFormat::baseNameOf("/a/night"), "/a/night");
    EXPECT_EQ(NotesFormat::baseNameOf("/a/night.txt"), "/a/night.txt");
}

// A file that cannot be opened gives "<missing>", which matches no expected content.
QByteArray contents(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Whole lines appended, the file made when missing; a last line a person left unended gets its
// line end first, so that neither note is spoiled.
TEST(NotesFile, appendsWholeLines) {
    TempDir dir;
    const QString name = dir.file("night.notes");
    // An empty result means the note was written. The 700 milliseconds do not appear, since the
    // line carries whole seconds.
    ASSERT_FALSE(NotesFile::append(name, {at(10, 0, 0, 15).addMSecs(700), "a"}));
    ASSERT_FALSE(NotesFile::append(name, {at(10, 0, 1), "b"}));
    EXPECT_EQ(contents(name), "15.12.2026 10:00:00\ta\r\n15.12.2026 10:00:01\tb\r\n");

    // A line added by hand with no line end. The next append must end it first, or the two notes
    // would share one line.
    QFile edited(name);
    ASSERT_TRUE(edited.open(QIODevice::Append));
    edited.write("15.12.2026 10:00:02\tby hand");
    edited.close();
    ASSERT_FALSE(NotesFile::append(name, {at(10, 0, 3), "c"}));
    // Four notes and no errors show that the hand-written line was ended and kept whole.
    const auto loaded = NotesFile::load(name, NotesReader::LastLine::Taken);
    EXPECT_TRUE(loaded.read.errors.empty());
    EXPECT_EQ(loaded.read.notes.size(), 4u);
    EXPECT_EQ(loaded.read.notes.back().text, "c");
}

// A link at the side-car's name is neither written through nor read.
TEST(NotesFile, refusesALink) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "QFile::link makes a shortcut here, an ordinary file to the file system";
#endif
    TempDir dir;
    const QString target = dir.file("elsewhere");
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString name = dir.file("night.notes");
    ASSERT_TRUE(QFile::link(target, name));
    // The link is refused with a reason that names it, and the target stays empty, so nothing was
    // written through the link.
    const auto error = NotesFile::append(name, {at(10, 0, 0), "a"});
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->reason.contains(QStringLiteral("посилання"))) << error->reason.toStdString();
    EXPECT_EQ(contents(target), "");
    EXPECT_TRUE(NotesFile::load(name, NotesReader::LastLine::Taken).error);
    // A name with no file behind it is told as missing, which is apart from the error given for
    // the link.
    EXPECT_TRUE(NotesFile::load(dir.file("none.notes"), NotesReader::LastLine::Taken).missing);
}

TEST(NotesCsv, quotesOnlyTheTextsThatNeedIt) {
    // Only the second text needs quotes, for its comma, quotes and newline. The quotes inside it
    // are doubled and the newline stays within the quotes, while each row ends in CRLF.
    const QByteArray csv =
        NotesCsv::write({{at(10, 0, 0), QStringLiteral("двері")}, {at(10, 0, 1), "a, \"b\"\nc"}});
    EXPECT_EQ(csv, "datetime,note\r\n2026-12-15T10:00:00,двері\r\n"
                   "2026-12-15T10:00:01,\"a, \"\"b\"\"\nc\"\r\n");
}

} // namespace
