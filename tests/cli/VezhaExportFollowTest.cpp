// vezha-export --follow, the built program, on a data file that this test goes on writing as a
// recorder would: rows come as records are completed, and a stop signal ends it cleanly.
#include "Cp1251Bytes.h"
#include "QtPrinters.h"
#include "VezhaExportRun.h"
#include "WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>

namespace {

class FollowedFile : public testing::Test {
protected:
    void SetUp() override {
        file = dir.filePath("night.grf");
        append(cp1251({"15.12.26", "22:00:00", "1000"}));
    }
    void TearDown() override {
        if (exporter.state() != QProcess::NotRunning) {
            exporter.kill();
            exporter.waitForFinished();
        }
    }

    void append(const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Under Ukrainian regional settings, as VezhaExportRun's run().
    void start(const QStringList& arguments) {
        exporter.setProcessEnvironment(ukrainianSettings());
        exporter.start(QStringLiteral(VEZHA_EXPORT_PATH), arguments);
        ASSERT_TRUE(exporter.waitForStarted());
    }
    // Everything written so far, once it contains `row` or `within` has passed.
    QByteArray outputOnceItHas(const QByteArray& row, std::chrono::milliseconds within) {
        QElapsedTimer waited;
        waited.start();
        while (!out.contains(row) && waited.elapsed() < within.count()) {
            exporter.waitForReadyRead(50);
            out += exporter.readAllStandardOutput();
        }
        return out;
    }

    QTemporaryDir dir;
    QString file;
    QProcess exporter;
    QByteArray out;
};

class VezhaExportFollow : public FollowedFile, public testing::WithParamInterface<int> {};

// Each row must come within two seconds of its record; the poll alone would take half of one.
constexpr std::chrono::seconds kPromptly(2);

TEST_P(VezhaExportFollow, rowsComeAsRecordsAreCompletedUntilASignalEndsItWithZero) {
    start({"--follow", file});
    EXPECT_EQ(outputOnceItHas("2026-12-15T22:00:00,1000\r\n", kPromptly),
              "datetime,temperature_c\r\n2026-12-15T22:00:00,1000\r\n");

    for (int i = 1; i <= 3; ++i) {
        const QString second = QStringLiteral("22:00:%1").arg(i, 2, 10, QChar('0'));
        append(cp1251({"15.12.26", second, QString::number(1000 + i)}));
        const QByteArray row =
            "2026-12-15T" + second.toLatin1() + "," + QByteArray::number(1000 + i) + "\r\n";
        EXPECT_TRUE(outputOnceItHas(row, kPromptly).endsWith(row)) << out.toStdString();
    }

    // A record caught half-written: nothing of it until the rest comes.
    append("15.12.26\r\n22:00:04\r\n10");
    const QByteArray before = outputOnceItHas("22:00:04", std::chrono::milliseconds(1500));
    EXPECT_FALSE(before.contains("22:00:04")) << before.toStdString();
    append("04\r\n");
    EXPECT_TRUE(outputOnceItHas("2026-12-15T22:00:04,1004\r\n", kPromptly)
                    .endsWith("2026-12-15T22:00:03,1003\r\n2026-12-15T22:00:04,1004\r\n"))
        << out.toStdString();

    ASSERT_EQ(::kill(pid_t(exporter.processId()), GetParam()), 0);
    ASSERT_TRUE(exporter.waitForFinished(10'000));
    EXPECT_EQ(exporter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, VezhaExportFollow, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == SIGINT ? "SIGINT" : "SIGTERM";
                         });

class VezhaExportFollowInto : public FollowedFile {};

// Into OUT.csv: written straight, each row there as it comes; a file cut back under it ends the
// following with the reason and exit code 1.
TEST_F(VezhaExportFollowInto, theFileGrowsRowByRowAndACutFileEndsItWithOne) {
    const QString csv = dir.filePath("night.csv");
    start({"--follow", file, "-o", csv});
    append(cp1251({"15.12.26", "22:00:01", "1001"}));
    const auto written = [&] {
        QFile f(csv);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_TRUE(waitUntil([&] { return written().contains("22:00:01,1001"); }, kPromptly));
    EXPECT_EQ(written(), "datetime,temperature_c\r\n2026-12-15T22:00:00,1000\r\n"
                         "2026-12-15T22:00:01,1001\r\n");

    ASSERT_TRUE(QFile::resize(file, 5));
    ASSERT_TRUE(exporter.waitForFinished(10'000));
    EXPECT_EQ(exporter.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(exporter.readAllStandardError()),
              file + QStringLiteral(": файл скоротився\n"));
}

// What the following cannot go on with ends it within two seconds, with exit code 1 and the
// reason, even when the writer has stopped: another file put in its place (here a longer copy of
// it, which any check of its bytes alone would take for records added), and a line that cannot be
// part of a record (told as soon as its line end is written, not only once two more lines come).
TEST_F(FollowedFile, whatCannotBeFollowedEndsItPromptlyWithOne) {
    const struct {
        const char* name;
        std::function<void()> change;
        QString said; // after the file's name
    } cases[] = {
        {"replaced by a longer copy of itself",
         [this] {
             const QString copy = dir.filePath("copy.grf");
             ASSERT_TRUE(QFile::copy(file, copy));
             QFile f(copy);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(cp1251({"15.12.26", "22:00:01", "1001"}));
             f.close();
             // As `mv` does it: in one step, the name never missing.
             ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(),
                                   QFile::encodeName(file).constData()),
                       0);
         },
         QStringLiteral(": файл замінено іншим\n")},
        {"a damaged line appended", [this] { append("15.12.26\r\n22:00:0x\r\n"); },
         QStringLiteral(":5: «22:00:0x» — неправильний час\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        out.clear();
        ASSERT_TRUE(QFile::remove(file));
        append(cp1251({"15.12.26", "22:00:00", "1000"}));
        start({"--follow", file});
        outputOnceItHas("22:00:00,1000", kPromptly);
        c.change();
        QElapsedTimer waited;
        waited.start();
        ASSERT_TRUE(exporter.waitForFinished(5000));
        EXPECT_LT(waited.elapsed(), 2000);
        EXPECT_EQ(exporter.exitCode(), 1);
        const QString said = QString::fromUtf8(exporter.readAllStandardError());
        EXPECT_TRUE(said.startsWith(file + c.said)) << said.toStdString();
        out += exporter.readAllStandardOutput();
        EXPECT_FALSE(out.contains("22:00:01")) << out.toStdString();
    }
}

// With -o, the CSV file is not touched until a first record has been read whole and sound: a
// damaged file leaves an earlier CSV as it was.
TEST_F(VezhaExportFollowInto, aDamagedFileLeavesAnEarlierCsvAsItWas) {
    const QString csv = dir.filePath("night.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("datetime,temperature_c\r\n2026-12-14T22:00:00,900\r\n");
    }
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("15.12.26\r\nhello\r\n1000\r\n");
    }
    start({"--follow", file, "-o", csv});
    ASSERT_TRUE(exporter.waitForFinished(5000));
    EXPECT_EQ(exporter.exitCode(), 1);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "datetime,temperature_c\r\n2026-12-14T22:00:00,900\r\n");
}

} // namespace
