// Every reader of a data file gives one verdict on the same bytes: the window's opening, the
// export and the export's following (going on with a session: cli/VezhaRecordContinueTest.cpp).
// Sound files read whole by all, damaged ones refused by all at the same line for the same
// reason. Real files, the real export program.
#include "DataFileFixtures.h"
#include "DataFileOpening.h"
#include "DateSeparatorRule.h"
#include "LineEnds.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "TextFormats.h"
#include "VezhaExportRun.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace vezha;

namespace {

using namespace dataFileFixtures;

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
    const bool waits = f.line != 0 && (message.startsWith(QStringLiteral("запис неповний")) ||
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

INSTANTIATE_TEST_SUITE_P(Fixtures, DataFileReadersAgree, testing::ValuesIn(all),
                         [](const testing::TestParamInfo<Fixture>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
