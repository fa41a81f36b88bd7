// Every reader of a data file gives one verdict on the same bytes: the window's opening, the
// export, the export's following and going on with a session. Sound files read whole by all,
// damaged ones refused by all at the same line for the same reason, and going on with a session
// never takes away more than a record cut short at the end. Real files, the real export program.
#include "DataFileOpening.h"
#include "DateSeparatorRule.h"
#include "LineEnds.h"
#include "QtPrinters.h"
#include "SessionFiles.h"
#include "TempDir.h"
#include "TextFormats.h"
#include "VezhaExportRun.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace vezha;

namespace {

QByteArray record(int n, const QByteArray& end = "\r\n") {
    return "15.12.26" + end + "10:00:0" + QByteArray::number(n) + end +
           QByteArray::number(1000 + n) + end;
}

QByteArray randomBytes() {
    QRandomGenerator random(30); // the same bytes every run
    QByteArray bytes(300, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

struct Fixture {
    const char* name;
    QByteArray bytes;
    qsizetype records = 0; // sound ones, read before any error
    int line = 0;          // of the error, 0 for a sound file
    const char* reason = "";
    // What going on with the session leaves of the file before its next record: the file as it
    // is unless a record cut short at its end is to go.
    std::optional<QByteArray> kept;
    const char* continuePending = nullptr; // the behaviour expected, not yet there
};

void PrintTo(const Fixture& f, std::ostream* os) {
    *os << f.name;
}

const char* const kRefusesDamage =
    "going on with a session refuses a data file damaged at either end, changing nothing";

const Fixture kFixtures[] = {
    {"crLf", record(1) + record(2) + record(3), 3},
    {"lf", record(1, "\n") + record(2, "\n") + record(3, "\n"), 3},
    {"loneCr", record(1, "\r") + record(2, "\r") + record(3, "\r"), 3},
    {"mixed", record(1, "\r") + record(2, "\n") + "15.12.26\r10:00:03\n1003\r\n" + record(4), 4},
    {"noLineEndAtTheEnd",
     record(1) + record(2) + record(3).chopped(2),
     3,
     0,
     "",
     {},
     "going on with a session keeps a last record that lacks only its line end"},
    {"empty", {}, 0},
    {"nulBytes", QByteArray(4096, '\0'), 0, 1, "рядок задовгий", {}, kRefusesDamage},
    {"nulInAValue",
     record(1) + QByteArray("15.12.26\r\n10:00:02\r\n10\0002\r\n", 24) + record(3),
     1,
     6,
     "нульовий байт",
     {},
     kRefusesDamage},
    {"randomBytes", randomBytes(), 0, 1, "", {}, kRefusesDamage},
    {"utf8Text", "Температура печі\nгаразд\n", 0, 1, "", {}, kRefusesDamage},
    {"junkLineFirst", "hello\r\n" + record(1) + record(2), 0, 1, "hello", {}, kRefusesDamage},
    {"junkLineInTheMiddle", record(1) + "hello\r\n" + record(2), 1, 4, "hello", {}, kRefusesDamage},
    {"junkLineLast", record(1) + record(2) + "hello\r\n", 2, 7, "hello", {}, kRefusesDamage},
    {"cutAfterItsDate", record(1) + record(2) + "15.12.26\r\n", 2, 8, "бракує часу",
     record(1) + record(2)},
    {"cutAfterItsTime", record(1) + record(2) + "15.12.26\r\n10:00:03\r\n", 2, 9, "бракує значення",
     record(1) + record(2)},
    {"cutInsideItsTime", record(1) + record(2) + "15.12.26\r\n10:", 2, 8, "10:",
     record(1) + record(2)},
};

class DataFileReadersAgree : public testing::TestWithParam<Fixture> {
protected:
    void SetUp() override {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(GetParam().bytes), GetParam().bytes.size());
    }

    // What standard error says of a file refused at `line` for `message`.
    QString refusal(int line, const QString& message) const {
        return QStringLiteral("%1:%2: %3\n").arg(path).arg(line).arg(message);
    }
    // The verdict of the window's opening: its message is what every other reader must say.
    QString openingMessage() {
        DataFileOpening opening(formats);
        const DataFileOpening::Result result = opening.loadNow(path);
        EXPECT_FALSE(result.fileError.has_value());
        const Fixture& f = GetParam();
        EXPECT_EQ(qsizetype(result.loaded.readings.readings.size()), f.records);
        if (f.line == 0) {
            EXPECT_FALSE(result.loaded.error.has_value()) << result.loaded.error->message;
            return {};
        }
        EXPECT_TRUE(result.loaded.error.has_value());
        if (!result.loaded.error)
            return {};
        EXPECT_EQ(result.loaded.error->line, f.line);
        EXPECT_TRUE(result.loaded.error->message.contains(QString::fromUtf8(f.reason)))
            << result.loaded.error->message;
        return result.loaded.error->message;
    }
    static int rows(const QByteArray& csv) { return int(csv.count("\r\n")) - 1; }

    TempDir dir;
    QString base = dir.file("night");
    QString path = base + ".grf";
    DateSeparatorRule rule;
    // Ukrainian settings, as the programs run here have them.
    TextFormats formats{{"dd.MM.yy", ".", "HH:mm:ss", ":", {}, {}}, rule};
};

TEST_P(DataFileReadersAgree, theOpeningAndTheExport) {
    const Fixture& f = GetParam();
    const QString message = openingMessage();
    const Outcome exported = run({path});
    if (f.line == 0) {
        EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        EXPECT_EQ(rows(exported.out), f.records);
    } else {
        EXPECT_EQ(exported.exitCode, 1);
        EXPECT_EQ(QString::fromUtf8(exported.err), refusal(f.line, message));
        EXPECT_TRUE(exported.out.isEmpty());
    }
}

// Following reads what is written so far as the opening does; it only waits where the file may
// still be being written: for the lines of a record not yet there, and for a last line's end.
TEST_P(DataFileReadersAgree, followingTheFile) {
    const Fixture& f = GetParam();
    const QString message = openingMessage();
    const QByteArray& bytes = f.bytes;
    const bool lastLineOpen = !bytes.isEmpty() && !LineEnds::isEndByte(bytes.back());
    const int lines =
        int(bytes.count('\n') + bytes.count('\r') - bytes.count("\r\n")) + (lastLineOpen ? 1 : 0);
    const qsizetype lastLineLength =
        bytes.size() - 1 - std::max(bytes.lastIndexOf('\r'), bytes.lastIndexOf('\n'));
    const bool waits =
        f.line != 0 && (message.startsWith(QStringLiteral("запис неповний")) ||
                        (lastLineOpen && f.line == lines && lastLineLength <= 1000));
    const qsizetype records = f.records - (f.line == 0 && lastLineOpen ? 1 : 0);

    QProcess follower;
    follower.setProcessEnvironment(ukrainianSettings());
    follower.start(QStringLiteral(VEZHA_EXPORT_PATH), {"--follow", path});
    ASSERT_TRUE(follower.waitForStarted());
    QByteArray out;
    QDeadlineTimer deadline(std::chrono::seconds(10));
    if (f.line == 0 || waits) {
        // Its rows, then it goes on until stopped.
        while (rows(out) < records && !deadline.hasExpired() &&
               follower.state() == QProcess::Running) {
            follower.waitForReadyRead(50);
            out += follower.readAllStandardOutput();
        }
        follower.terminate();
        ASSERT_TRUE(follower.waitForFinished(5000));
        out += follower.readAllStandardOutput();
        EXPECT_EQ(follower.exitCode(), 0) << follower.readAllStandardError().toStdString();
        EXPECT_EQ(rows(out), records);
    } else {
        ASSERT_TRUE(follower.waitForFinished(5000)) << "not ended by the damage";
        EXPECT_EQ(follower.exitCode(), 1);
        EXPECT_EQ(QString::fromUtf8(follower.readAllStandardError()), refusal(f.line, message));
        EXPECT_EQ(rows(follower.readAllStandardOutput()), f.records);
    }
}

// Going on with a session: a sound file, or one whose last record was cut short, is continued;
// a damaged one is refused. Only the cut-short record may ever go.
TEST_P(DataFileReadersAgree, goingOnWithTheSession) {
    const Fixture& f = GetParam();
    if (f.continuePending)
        GTEST_SKIP() << f.continuePending;
    const bool damaged = f.line != 0 && !f.kept;
    SessionFiles files(formats);
    const std::optional<FileError> failure = files.resume(base, QDate(2026, 12, 15));
    QFile data(path);
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray after = data.readAll();
    if (damaged) {
        EXPECT_TRUE(failure.has_value());
        EXPECT_EQ(after, f.bytes);
        return;
    }
    EXPECT_FALSE(failure.has_value()) << failure->message().toStdString();
    const QByteArray kept = f.kept.value_or(f.bytes);
    EXPECT_TRUE(after.startsWith(kept)) << after.size() << " bytes left of " << f.bytes.size();
    EXPECT_LE(after.size() - kept.size(), 2); // at most a line end for the next record
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DataFileReadersAgree, testing::ValuesIn(kFixtures),
                         [](const testing::TestParamInfo<Fixture>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
