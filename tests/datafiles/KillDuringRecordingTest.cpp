// A session killed outright in the middle of recording (power cut, task killed): both files keep
// every reading the session had finished, the data file opens again, and going on with the
// session makes the two files agree again.
//
// A record step writes the data file first and the log second, each in one append, so a kill
// can land between the two or inside either: what holds afterwards, with N the last reading the
// helper announced (both files written), is
//   - the data file holds the records 1..N or 1..N+1, perhaps followed by a piece of record N+1;
//     it reads back with every whole record, and the only error allowed is the one for that
//     last, incomplete record;
//   - the log holds the samples 1..N or 1..N+1 (never more than the data file), each whole,
//     perhaps followed by a piece of N+1's.

#include "Cp1251TextFile.h"
#include "QtPrinters.h"
#include "ReferenceDataFileReader.h"
#include "SessionFiles.h"
#include "SessionRig.h"

#include "Cp1251Codec.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using namespace vezha;

namespace {

#ifdef VEZHA_RECORD_FOREVER_PATH

// The last complete "recorded N" line of the helper's output; 0 if none yet.
int lastAnnounced(const QByteArray& out) {
    const qsizetype end = out.lastIndexOf('\n');
    if (end < 0)
        return 0;
    const qsizetype start = out.lastIndexOf('\n', end - 1) + 1;
    const QByteArray line = out.mid(start, end - start);
    return line.startsWith("recorded ") ? line.mid(9).toInt() : -1;
}

class KilledWhileRecording : public ::testing::TestWithParam<int> {};

TEST_P(KilledWhileRecording, keepsEveryAnnouncedReadingAndTheDataFileOpensAgain) {
    QTemporaryDir dir;
    const QString base = dir.filePath("run");
    QProcess helper;
    helper.start(QStringLiteral(VEZHA_RECORD_FOREVER_PATH), {base});
    ASSERT_TRUE(helper.waitForStarted());

    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    while (lastAnnounced(out) < GetParam() && waited.elapsed() < 60'000 &&
           helper.state() == QProcess::Running) {
        helper.waitForReadyRead(1000);
        out += helper.readAllStandardOutput();
    }
    ASSERT_GE(lastAnnounced(out), GetParam()) << helper.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(pid_t(helper.processId()), SIGKILL), 0);
    ASSERT_TRUE(helper.waitForFinished(10'000));
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);
    out += helper.readAllStandardOutput();
    const int n = lastAnnounced(out);
    ASSERT_GE(n, GetParam());

    // The log: headers, then whole samples 1..L, then perhaps a piece of the next one.
    const QString log = vezha::Cp1251Codec::decode(SessionRig::bytesOf(base + ".txt"));
    QStringList logLines = log.split(QStringLiteral("\r\n"));
    const QString piece = logLines.takeLast(); // after the last line end
    ASSERT_GE(logLines.size(), 3);
    const QRegularExpression sample(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d   -   (\\d+)$"));
    const qsizetype samples = logLines.size() - 3;
    for (qsizetype i = 0; i < samples; ++i) {
        const auto match = sample.match(logLines[3 + i]);
        ASSERT_TRUE(match.hasMatch()) << logLines[3 + i];
        ASSERT_EQ(match.captured(1).toLongLong(), i + 1);
    }
    EXPECT_TRUE(samples == n || samples == n + 1) << samples << " samples, " << n << " announced";
    EXPECT_TRUE(piece.isEmpty() || samples == n) << piece;

    // The data file: whole records 1..R, R <= L, and at most the last record cut short.
    const auto file = Cp1251TextFile::read(base + ".grf");
    ASSERT_FALSE(file.error);
    SessionRig rig;
    const DataFileContent content = ReferenceDataFileReader(rig.formats).read(file.lines);
    const qsizetype records = content.records.size();
    for (qsizetype i = 0; i < records; ++i)
        ASSERT_EQ(content.records[i].value, i + 1);
    EXPECT_TRUE(records == n || records == n + 1) << records << " records, " << n << " announced";
    EXPECT_LE(samples, records);
    if (content.error) {
        EXPECT_GT(content.error->line, 3 * records) << content.error->message;
    }

    // Opened as the user opens it: every whole record is drawn.
    rig.prompts.openAnswers.enqueue(base + ".grf");
    rig.session.openDataFile();
    EXPECT_EQ(rig.graph.count(), records);
    EXPECT_EQ(rig.errors(), content.error ? 1 : 0);

    // Going on: the piece of a record is cut off, the log takes the reading it lacks, and both
    // files hold the readings 1..R.
    SessionFiles files(rig.formats);
    ASSERT_EQ(files.resume(base, QDate::currentDate()), std::nullopt);
    const QStringList logAfter = vezha::Cp1251Codec::decode(SessionRig::bytesOf(base + ".txt"))
                                     .split(QStringLiteral("\r\n"))
                                     .mid(3);
    QList<qint64> logged;
    for (const QString& line : logAfter) {
        const auto match = sample.match(line);
        if (match.hasMatch())
            logged << match.captured(1).toLongLong();
    }
    QList<qint64> expected;
    for (qint64 i = 1; i <= records; ++i)
        expected << i;
    EXPECT_EQ(logged, expected);
    const auto after = Cp1251TextFile::read(base + ".grf");
    const DataFileContent contentAfter = ReferenceDataFileReader(rig.formats).read(after.lines);
    EXPECT_FALSE(contentAfter.error);
    EXPECT_EQ(contentAfter.records.size(), records);
}

// Early, in the middle and late in a run, so the kill lands at different points of a step.
INSTANTIATE_TEST_SUITE_P(Recording, KilledWhileRecording, ::testing::Values(1, 50, 300));

#endif

} // namespace
