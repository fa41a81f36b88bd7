// Files recorded by vezha-record under one regional setting, exported by vezha-export and
// continued by vezha-record under another: the programs run as processes with LC_ALL and LANG
// set (Qt takes the settings from them even where the C library lacks the locale).
#include "Cp1251TextFile.h"
#include "DateSeparatorRule.h"
#include "LocaleFormats.h"
#include "PyrometerSimulator.h"
#include "TempDir.h"
#include "TextFormats.h"

#include <QDate>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

namespace vezha {
namespace {

// One crossing of regional settings: the data file is first recorded under writer, then exported
// and continued under reader.
struct Crossing {
    const char* writer;
    const char* reader;
};
// gtest finds this overload by argument-dependent lookup in namespace vezha, so a failing case
// prints as "uk_UA -> en_US".
void PrintTo(const Crossing& c, std::ostream* out) {
    *out << c.writer << " -> " << c.reader;
}

// Turns a bare locale name into an environment value: "C" stays as it is and any other gets
// ".UTF-8" appended, so "uk_UA" becomes "uk_UA.UTF-8".
QString localeName(const char* name) {
    return QString::fromLatin1(name) == u"C" ? QStringLiteral("C")
                                             : QString::fromLatin1(name) + QStringLiteral(".UTF-8");
}

struct Ran {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs program with LC_ALL and LANG both set to the locale. LC_TIME and LANGUAGE are removed from
// the inherited environment so that the only settings the child gets are the two set here.
Ran runUnder(const char* locale, const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_TIME"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LC_ALL"), localeName(locale));
    env.insert(QStringLiteral("LANG"), localeName(locale));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // After 30 seconds the child is killed and reaped, and a default Ran is returned; its exitCode
    // of -1 fails every exit-code assertion.
    if (!process.waitForFinished(30'000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash also yields -1, because the exit code only has meaning after a normal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

class CrossLocale : public testing::TestWithParam<Crossing> {
protected:
    TempDir dir;
    // This depends on the order of declaration: dir is built before base. base has no extension,
    // so the data file is base + ".grf".
    QString base = dir.file("night");

    Ran record(const char* locale, const QStringList& arguments) {
        return runUnder(locale, QStringLiteral(VEZHA_RECORD_PATH), arguments);
    }
    Ran exportCsv(const char* locale) {
        return runUnder(locale, QStringLiteral(VEZHA_EXPORT_PATH), {base + ".grf"});
    }
};

TEST_P(CrossLocale, recordedFilesExportAndContinueInTheirOwnShape) {
    const Crossing c = GetParam();
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1234"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    const QStringList device{"--device", sim.devicePath()};

    // Two readings are recorded under the writer's settings and exported under the reader's. The
    // three CRLF line ends expected below are a header and two rows, and the last row carries the
    // simulated value 1234.
    Ran run = record(c.writer, device + QStringList{"--count", "2", base});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    run = exportCsv(c.reader);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.count("\r\n"), 3) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(",1234\r\n"));

    // The continued run appends one more record to the same file under the reader's settings.
    run = record(c.reader, device + QStringList{"--continue", "--count", "1", base});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // Every record written as the writer's settings write it: the file has one shape.
    DateSeparatorRule rule;
    rule.activate();
    // The name "C" is mapped to QLocale::c(); any other name is passed to QLocale as it stands.
    const TextFormats writer(
        LocaleFormats::fromLocale(QString::fromLatin1(c.writer) == u"C"
                                      ? QLocale::c()
                                      : QLocale(QString::fromLatin1(c.writer))),
        rule);
    const auto data = Cp1251TextFile::read(base + ".grf");
    ASSERT_FALSE(data.error);
    // Three records of three lines each (date, time, value) make nine lines.
    ASSERT_EQ(data.lines.size(), 9) << data.lines.join(u'|').toStdString();
    for (qsizetype i = 0; i < data.lines.size(); i += 3) {
        const auto date = writer.parseDate(data.lines[i]);
        const auto time = writer.parseTime(data.lines[i + 1]);
        ASSERT_TRUE(date && time) << data.lines.join(u'|').toStdString();
        // Parsing a line and formatting it again must give back the same text. That holds only if
        // the record continued under the reader's settings was also written in the writer's shape.
        EXPECT_EQ(writer.dateText(*date.value), data.lines[i]);
        EXPECT_TRUE(writer.isTimeText(*time.value, data.lines[i + 1]))
            << data.lines[i + 1].toStdString();
    }
    // ...whose records all read back under the reader's settings, the continued one too.
    run = exportCsv(c.reader);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<QByteArray> rows = run.out.split('\n');
    // Splitting on '\n' leaves an empty element after the final CRLF, so the continued record is
    // rows[3].
    ASSERT_EQ(rows.size(), 5) << run.out.toStdString(); // the header, three rows, the empty end
    // Yesterday's date is also accepted, so that a run crossing midnight still passes.
    EXPECT_TRUE(
        rows[3].startsWith(QDate::currentDate().toString(Qt::ISODate).toLatin1()) ||
        rows[3].startsWith(QDate::currentDate().addDays(-1).toString(Qt::ISODate).toLatin1()))
        << rows[3].toStdString();
}

// Every pairing of the three settings, nine cases in all.
const Crossing crossings[] = {{"uk_UA", "uk_UA"}, {"uk_UA", "en_US"}, {"uk_UA", "C"},
                              {"en_US", "uk_UA"}, {"en_US", "en_US"}, {"en_US", "C"},
                              {"C", "uk_UA"},     {"C", "en_US"},     {"C", "C"}};

// Names each case as, for example, "uk_UA_to_C".
INSTANTIATE_TEST_SUITE_P(Settings, CrossLocale, testing::ValuesIn(crossings), [](const auto& info) {
    return std::string(info.param.writer) + "_to_" + info.param.reader;
});

// A continued run under settings whose shape is not the file's says so; where the file's shape
// cannot be told, nothing is written and the exit code is 2.
TEST(CrossLocaleRefusal, aFileWhoseShapeCannotBeToldIsNotContinued) {
    TempDir dir;
    const QString base = dir.file("night");
    // One record whose dash-separated date does not settle the file's shape, with a matching
    // heading line written to the .txt.
    const QByteArray data = "5-6-26\r\n18:42:24\r\n1000\r\n";
    for (const char* suffix : {".grf", ".txt"}) {
        QFile f(base + suffix);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(suffix == QLatin1String(".grf") ? data : QByteArray("----- 5-6-26 -----\r\n"));
    }
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1234"});
    ASSERT_TRUE(sim.isRunning());
    const Ran run = runUnder("uk_UA", QStringLiteral(VEZHA_RECORD_PATH),
                             {"--device", sim.devicePath(), "--continue", "--count", "1", base});
    EXPECT_EQ(run.exitCode, 2);
    const QString err = QString::fromUtf8(run.err);
    EXPECT_TRUE(err.contains(u"en_US") && err.contains(u"Нічого не змінено")) << err.toStdString();
    QFile f(base + ".grf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The data file must be byte for byte what was written, which proves the refused run appended
    // nothing.
    EXPECT_EQ(f.readAll(), data);
}

// Settings whose afternoon marker Windows-1251 lacks: said once on standard error, and the file
// holds texts that read back.
TEST(CrossLocaleGreek, aMarkerTheFilesCannotHoldIsNotWritten) {
    TempDir dir;
    const QString base = dir.file("night");
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1234"});
    ASSERT_TRUE(sim.isRunning());
    Ran run = runUnder("el_GR", QStringLiteral(VEZHA_RECORD_PATH),
                       {"--device", sim.devicePath(), "--count", "1", base});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Counted rather than only searched for, so a warning repeated for each record fails the
    // check.
    EXPECT_EQ(QString::fromUtf8(run.err).count(u"Windows-1251"), 1) << run.err.toStdString();
    QFile f(base + ".grf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The test takes a '?' in the file as the mark of a character the encoding could not hold.
    EXPECT_FALSE(f.readAll().contains('?'));
    // The same file must export under both the Greek and the Ukrainian settings.
    for (const char* reader : {"el_GR", "uk_UA"}) {
        run = runUnder(reader, QStringLiteral(VEZHA_EXPORT_PATH), {base + ".grf"});
        EXPECT_EQ(run.exitCode, 0) << reader << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(",1234\r\n")) << run.out.toStdString();
    }
}

} // namespace
} // namespace vezha
