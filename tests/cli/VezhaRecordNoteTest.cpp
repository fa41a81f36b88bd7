// vezha-record --note and vezha-export --notes, the built programs run as a script would run
// them: a note into a session's side-car, and the notes out again as CSV.
#include "TempDir.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Outcome of one finished child run; exitCode stays -1 when the run timed out or did not exit
// normally.
struct Ran {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end and gathers both of its outputs; waits at most 30 seconds.
Ran run(const char* program, const QStringList& arguments) {
    QProcess process;
    process.start(QString::fromUtf8(program), arguments);
    // A hung child is killed and reaped so that it does not outlive the test; its output is
    // dropped.
    if (!process.waitForFinished(30'000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash or a kill by a signal also reads as -1, so no test can mistake it for exit code 0 or
    // 2.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// A file that cannot be opened reads as "<missing>", which no expected content in these tests
// matches.
QByteArray contents(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE here ends only this helper; the calling test goes on.
void write(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class VezhaRecordNote : public ::testing::Test {
protected:
    TempDir dir;
    // dir is declared before base, so it already exists when base takes its path.
    QString base = dir.file("night");
    // A session with one reading and a log, so that both programs find a session under base.
    void SetUp() override {
        write(base + ".grf", "15.12.2026\r\n10:00:00\r\n1000\r\n");
        write(base + ".txt", "log\r\n");
    }
};

// By the base name or by the data file, at the time it is run; the session's own files keep
// their bytes.
TEST_F(VezhaRecordNote, addsALineToTheSessionsNotesFile) {
    // One second of slack on each side, because the note's time is written in whole seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const Ran first = run(VEZHA_RECORD_PATH, {"--note", base, QStringLiteral("двері\tвідчинено")});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    const Ran second = run(VEZHA_RECORD_PATH, {"--note", base + ".grf", "charge, loaded"});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    // Split on '\n' only: each CRLF line keeps its '\r', and the final CRLF leaves an empty third
    // element, so two notes give three parts.
    const QList<QByteArray> lines = contents(base + ".notes").split('\n');
    ASSERT_EQ(lines.size(), 3) << contents(base + ".notes").toStdString();
    // A tab inside the note is stored as the two characters backslash and t, so the tab can still
    // separate time from text.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tдвері\\tвідчинено\r").toUtf8()));
    EXPECT_TRUE(lines[1].endsWith("\tcharge, loaded\r"));
    // The first 19 bytes are the "dd.MM.yyyy HH:mm:ss" stamp, for example "15.12.2026 10:00:00".
    const QDateTime at = QDateTime::fromString(QString::fromUtf8(lines[0].left(19)),
                                               QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    // before is cut to its whole second, as the stamp is, so a note written in that same second
    // still counts.
    EXPECT_TRUE(at >= before.addMSecs(-before.time().msec()) && at <= after)
        << lines[0].toStdString();
    EXPECT_EQ(contents(base + ".grf"), "15.12.2026\r\n10:00:00\r\n1000\r\n");
    EXPECT_EQ(contents(base + ".txt"), "log\r\n");

    const Ran csv = run(VEZHA_EXPORT_PATH, {"--notes", base + ".grf"});
    EXPECT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    // Header, two notes and the empty part after the final CRLF: four parts.
    const QList<QByteArray> rows = csv.out.split('\n');
    ASSERT_EQ(rows.size(), 4) << csv.out.toStdString();
    EXPECT_EQ(rows[0], "datetime,note\r");
    // mid(19) skips the "yyyy-MM-ddTHH:mm:ss" stamp; in the CSV the escaped tab is a real tab
    // again.
    EXPECT_EQ(rows[1].mid(19), QStringLiteral(",двері\tвідчинено\r").toUtf8());
    // A note that holds a comma is quoted in the CSV.
    EXPECT_EQ(rows[2].mid(19), ",\"charge, loaded\"\r");
    EXPECT_EQ(rows[1].left(19), at.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1());
}

TEST_F(VezhaRecordNote, refusesWhatIsNoSession) {
    struct Case {
        QStringList arguments;
        const char* errorHas;
    };
    const Case cases[] = {
        {{"--note", dir.file("day"), "text"}, "немає сеансу"},
        {{"--note", dir.file("day.grf"), "text"}, "немає сеансу"},
        {{"--note", base, "   "}, "порожній"},
        {{"--note", base}, "сеансу й тексту"},
        {{"--note", base, "text", "--port", "COM2"}, "не поєднується"},
    };
    for (const Case& c : cases) {
        const Ran r = run(VEZHA_RECORD_PATH, c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QString::fromUtf8(c.errorHas)))
            << r.err.toStdString();
    }
    // No refused case leaves a notes file behind.
    EXPECT_FALSE(QFileInfo::exists(base + ".notes"));
    EXPECT_FALSE(QFileInfo::exists(dir.file("day.notes")));
}

// A line a person spoiled is told as the readings' errors are, and the other notes still go out;
// a session without notes gives the header alone.
TEST_F(VezhaRecordNote, exportToldBadLinesAndWritesTheRest) {
    write(base + ".notes", "15.12.2026 10:00:00\ta\r\nspoiled\r\n15.12.2026 10:00:02\tb\r\n");
    const QString out = dir.file("notes.csv");
    const Ran r = run(VEZHA_EXPORT_PATH, {"--notes", base + ".grf", "-o", out});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(r.err).trimmed(), base + ".notes:2: немає табуляції між часом і "
                                                         "текстом примітки");
    EXPECT_EQ(contents(out), "datetime,note\r\n2026-12-15T10:00:00,a\r\n2026-12-15T10:00:02,b\r\n");

    const Ran none = run(VEZHA_EXPORT_PATH, {"--notes", dir.file("other.grf")});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "datetime,note\r\n");
    // --notes with --follow is refused with exit code 2.
    EXPECT_EQ(run(VEZHA_EXPORT_PATH, {"--notes", "--follow", base + ".grf"}).exitCode, 2);
}

} // namespace
