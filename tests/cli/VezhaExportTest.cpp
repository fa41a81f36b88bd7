// vezha-export, the built program itself: CSV on standard output or into a file, "FILE:LINE:
// message" and exit code 1 on a damaged file, --help and --version.
#include "Cp1251Bytes.h"
#include "QtPrinters.h"
#include "VezhaExportRun.h"

#include "Cp1251Codec.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class VezhaExport : public VezhaExportFiles {};

// The CSV expected from the two-day file: the header, then one row per three-line record, its
// dd.MM.yy date and time joined as ISO, so "14.12.26", "23:59:30", "1200" becomes
// "2026-12-14T23:59:30,1200"; rows end in CRLF.
const QByteArray kTwoDays = "datetime,temperature_c\r\n"
                            "2026-12-14T23:59:30,1200\r\n"
                            "2026-12-15T00:00:10,1201\r\n"
                            "2026-12-15T00:01:00,1202\r\n";

} // namespace

TEST_F(VezhaExport, writesTheCsvOnStandardOutput) {
    const QString file =
        write("two-days.grf", cp1251({"14.12.26", "23:59:30", "1200", "15.12.26", "00:00:10",
                                      "1201", "15.12.26", "00:01:00", "1202"}));
    // Without -o the CSV goes to standard output.
    const Outcome r = run({file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, kTwoDays);
    EXPECT_TRUE(r.err.isEmpty());
}

TEST_F(VezhaExport, writesTheCsvIntoTheFileNamedByO) {
    const QString file =
        write("two-days.grf", cp1251({"14.12.26", "23:59:30", "1200", "15.12.26", "00:00:10",
                                      "1201", "15.12.26", "00:01:00", "1202"}));
    const QString out = dir.filePath("out.csv");
    const Outcome r = run({file, "-o", out});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // With -o the CSV goes only into the file; standard output stays empty.
    EXPECT_TRUE(r.out.isEmpty());
    QFile csv(out);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), kTwoDays);
}

TEST_F(VezhaExport, aDamagedFileExitsWithOneNamingTheLineAndWritesNothing) {
    const QString file =
        write("bad.grf", cp1251({"14.12.26", "09:00:00", "1000", "14.12.26", "09:00:60x", "1001"}));
    const QString out = dir.filePath("out.csv");
    // The long form, --output, is meant to act as -o does; the damaged file is found before
    // OUT.csv is created.
    const Outcome r = run({file, "--output", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).startsWith(file + ":5: ")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(QFile::exists(out));
}

// What a session leaves that ended before its first reading: the header alone.
TEST_F(VezhaExport, anEmptyFileGivesTheHeaderOnly) {
    // A file of no bytes at all has no record to turn into a row.
    const QString empty = write("empty.grf", {});
    const Outcome r = run({empty});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "datetime,temperature_c\r\n");
    EXPECT_TRUE(r.err.isEmpty());
}

// The pair that scripts/windows-check also gives the Windows build: the same bytes on both.
TEST_F(VezhaExport, givesTheReferenceCsvOfTheSampleFile) {
    QFile csv(QStringLiteral(VEZHA_TEST_DATA_DIR "/export-sample.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The test data folder is fixed when the tests are built; the result must match the reference
    // CSV byte for byte.
    const Outcome r = run({QStringLiteral(VEZHA_TEST_DATA_DIR "/export-sample.grf")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, csv.readAll());
}

TEST_F(VezhaExport, helpAndVersion) {
    Outcome r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("FILE.grf"));
    EXPECT_TRUE(r.out.contains("-o, --output <OUT.csv>"));
    r = run({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.startsWith("vezha-export "));
    // With no FILE given, the exit code is 2, not the 1 a damaged file gives.
    r = run({});
    EXPECT_EQ(r.exitCode, 2);
}
