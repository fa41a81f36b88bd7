// vezha-record's alarm limits, run as a service would run it: a writer on a real pseudo-terminal
// plays the pyrometer, and the program given with --on-alarm is a real script in a temporary
// folder that notes what it was told.
#include "FrameWriter.h"
#include "ProcessOutput.h"
#include "PseudoTerminal.h"
#include "PyrometerFrame.h"
#include "RecordLines.h"
#include "ReferenceDataFileReader.h"
#include "ReferenceRunFile.h"
#include "TempDir.h"
#include "WaitUntil.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

using Writer = FrameWriter;

class VezhaRecordAlarmTest : public ::testing::Test {
protected:
    TempDir dir;
    QString base = dir.file("night");
    QString runs = dir.file("runs.txt");
    QProcess recorder;
    Writer writer;

    void TearDown() override {
        if (recorder.state() != QProcess::NotRunning) {
            recorder.kill();
            recorder.waitForFinished(10'000);
        }
    }

    // A program for --on-alarm: a shell script, though it is run without a shell.
    QString script(const QString& name, const QByteArray& body) const {
        const QString path = dir.file(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
        return path;
    }
    QStringList runLines() const {
        QFile file(runs);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    qsizetype dataLines() const {
        QFile file(base + ".grf");
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    }
    // The recorder's standard output, gathered into `out` (ProcessOutput.h).
    bool saysSoon(QByteArray& out, const QString& text, qsizetype from = 0) {
        return ::saysSoon(recorder, out, text, from);
    }
    qsizetype saidSoFar(QByteArray& out) { return ::saidSoFar(recorder, out); }
    // Until `count` more readings are in the data file (three lines each).
    bool recordsMore(int count) const {
        const qsizetype now = dataLines();
        return waitUntil([&] { return dataLines() >= now + 3 * count; });
    }
    int stop() {
        if (::kill(pid_t(recorder.processId()), SIGTERM) != 0 || !recorder.waitForFinished(20'000))
            return -1;
        return recorder.exitStatus() == QProcess::NormalExit ? recorder.exitCode() : -2;
    }
};

// 1000, then 1600 above the limit, then silent for longer than a value stays fresh, then 1600
// again, then 1000: one run on the way up, one on the way down, and none for the silence.
TEST_F(VezhaRecordAlarmTest, theProgramRunsOnceAtEachChangeWithTheChangeInItsEnvironment) {
    ASSERT_TRUE(writer.isValid());
    const QString program =
        script("alarm.sh", "echo \"$VEZHA_ALARM|$VEZHA_VALUE|$VEZHA_TIME|$VEZHA_SESSION\" >> '" +
                               runs.toUtf8() + "'");
    const QDateTime began = QDateTime::currentDateTime().addSecs(-1);
    recorder.start(VEZHA_RECORD_PATH,
                   {"--device", writer.device(), "--high", "1500", "--on-alarm", program, base});
    ASSERT_TRUE(recorder.waitForStarted(10'000));
    ASSERT_TRUE(waitUntil([&] { return dataLines() >= 3; }))
        << recorder.readAllStandardError().toStdString();
    EXPECT_TRUE(runLines().isEmpty());

    writer.value = 1600;
    ASSERT_TRUE(waitUntil([&] { return runLines().size() >= 1; }))
        << recorder.readAllStandardError().toStdString();
    // Silent until a reading goes unrecorded for want of a fresh value; two readings of 1600
    // after it run nothing.
    QByteArray gathered;
    const qsizetype said = saidSoFar(gathered);
    writer.silent = true;
    ASSERT_TRUE(saysSoon(gathered, QStringLiteral("Показ не записано"), said));
    writer.silent = false;
    ASSERT_TRUE(recordsMore(2));
    EXPECT_EQ(runLines().size(), 1) << runLines().join('\n').toStdString();

    writer.value = 1000;
    ASSERT_TRUE(waitUntil([&] { return runLines().size() >= 2; }));
    ASSERT_TRUE(recordsMore(1));
    EXPECT_EQ(stop(), 0);
    const QDateTime ended = QDateTime::currentDateTime().addSecs(1);

    const QStringList lines = runLines();
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    const QStringList up = lines[0].split('|');
    const QStringList down = lines[1].split('|');
    ASSERT_EQ(up.size(), 4);
    ASSERT_EQ(down.size(), 4);
    EXPECT_EQ(up[0], "high");
    EXPECT_EQ(up[1], "1600");
    EXPECT_EQ(down[0], "normal");
    EXPECT_EQ(down[1], "1000");
    for (const QStringList& run : {up, down}) {
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")
                        .match(run[2])
                        .hasMatch())
            << run[2].toStdString();
        const QDateTime at = QDateTime::fromString(run[2], Qt::ISODate);
        EXPECT_TRUE(at >= began && at <= ended) << run[2].toStdString();
        EXPECT_EQ(run[3], base);
    }
    EXPECT_LE(QDateTime::fromString(up[2], Qt::ISODate),
              QDateTime::fromString(down[2], Qt::ISODate));

    const QString out = QString::fromLocal8Bit(gathered + recorder.readAllStandardOutput());
    EXPECT_EQ(out.count("Вище за верхню межу 1500 °C: 1600 °C"), 1) << out.toStdString();
    EXPECT_EQ(out.count("Температура знову в межах: 1000 °C"), 1) << out.toStdString();
    EXPECT_TRUE(recorder.readAllStandardError().isEmpty());
}

struct FailingProgram {
    const char* name;
    const char* body; // of the script; nullptr: there is no program at all
    const char* says; // on standard error
};
void PrintTo(const FailingProgram& c, std::ostream* out) {
    *out << c.name;
}

class VezhaRecordFailingAlarmProgram : public VezhaRecordAlarmTest,
                                       public ::testing::WithParamInterface<FailingProgram> {};

// Whatever becomes of the program, the recorder says so on standard error and goes on recording.
TEST_P(VezhaRecordFailingAlarmProgram, isReportedAndRecordingGoesOn) {
    const FailingProgram& c = GetParam();
    ASSERT_TRUE(writer.isValid());
    writer.value = 1600;
    const QString program = c.body ? script("alarm.sh", c.body) : dir.file("no-such-program");
    // Into a file, so that it can be read while the recorder runs.
    const QString errorFile = dir.file("errors.txt");
    recorder.setStandardErrorFile(errorFile);
    const auto errors = [&] {
        QFile file(errorFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    };
    recorder.start(VEZHA_RECORD_PATH,
                   {"--device", writer.device(), "--high", "1500", "--on-alarm", program, base});
    ASSERT_TRUE(recorder.waitForStarted(10'000));
    ASSERT_TRUE(waitUntil([&] { return errors().contains(QString::fromUtf8(c.says)); }))
        << errors().toStdString();
    const qsizetype after = dataLines();
    ASSERT_TRUE(waitUntil([&] { return dataLines() >= after + 6; })); // two more readings
    EXPECT_EQ(stop(), 0);
    EXPECT_TRUE(errors().contains(program)) << errors().toStdString();
    EXPECT_EQ(errors().count(QString::fromUtf8(c.says)), 1) << errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Programs, VezhaRecordFailingAlarmProgram,
    ::testing::Values(FailingProgram{"failing", "exit 3", "завершилася з кодом 3"},
                      FailingProgram{"crashing", "kill -SEGV $$", "завершилася аварійно"}),
    [](const auto& info) { return std::string(info.param.name); });

// 65535, what the pyrometer sends with nothing in its sight, between normal values: the files
// keep it as it came, and it is no temperature above 1500 °C: no alarm, no program.
TEST_F(VezhaRecordAlarmTest, nothingInSightRaisesNoAlarmAndRunsNoProgram) {
    ASSERT_TRUE(writer.isValid());
    const QString program = script("alarm.sh", "echo \"$VEZHA_ALARM\" >> '" + runs.toUtf8() + "'");
    recorder.start(VEZHA_RECORD_PATH,
                   {"--device", writer.device(), "--high", "1500", "--on-alarm", program, base});
    ASSERT_TRUE(recorder.waitForStarted(10'000));
    const auto recorded = [&](const QByteArray& value) {
        QFile file(base + ".grf");
        return file.open(QIODevice::ReadOnly) ? file.readAll().count("\r\n" + value + "\r\n") : 0;
    };
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(waitUntil([&] { return recorded("1000") >= 2 * round + 2; }));
        writer.value = 65535;
        ASSERT_TRUE(waitUntil([&] { return recorded("65535") >= 2 * round + 2; }));
        writer.value = 1000;
    }
    ASSERT_TRUE(waitUntil([&] { return recorded("1000") >= 6; }));
    EXPECT_EQ(stop(), 0);
    EXPECT_TRUE(runLines().isEmpty()) << runLines().join('\n').toStdString();
    const QString out = QString::fromLocal8Bit(recorder.readAllStandardOutput());
    EXPECT_FALSE(out.contains("Вище за верхню межу")) << out.toStdString();
}

// A program that is not there, or cannot be run, is found at the start, before anything is
// written, and not at the first alarm in the middle of the night.
TEST_F(VezhaRecordAlarmTest, anAlarmProgramThatCannotRunIsRefusedAtTheStart) {
    ASSERT_TRUE(writer.isValid());
    QFile plain(dir.file("plain.sh"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("#!/bin/sh\n");
    plain.close();
    const struct {
        QString program;
        const char* says;
    } cases[] = {{dir.file("no-such-program"), "такого файлу немає"},
                 {plain.fileName(), "не виконуваний"},
                 {dir.path(), "тека"},
                 {"no-such-program-in-path", "немає в PATH"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        recorder.start(VEZHA_RECORD_PATH, {"--device", writer.device(), "--high", "1500",
                                           "--on-alarm", c.program, base});
        ASSERT_TRUE(recorder.waitForFinished(20'000));
        EXPECT_EQ(recorder.exitCode(), 2);
        const QString error = QString::fromLocal8Bit(recorder.readAllStandardError());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_FALSE(QFile::exists(base + ".txt") || QFile::exists(base + ".grf"));
    }
}

// The program hears the change and the locale, and nothing else of the recorder's environment:
// not the broker's password, not the port names, not whatever else the service had.
TEST_F(VezhaRecordAlarmTest, theAlarmProgramGetsOnlyWhatItNeedsOfTheEnvironment) {
    ASSERT_TRUE(writer.isValid());
    writer.value = 1600;
    const QString printed = dir.file("environment.txt");
    const QString program = script("alarm.sh", "env > '" + printed.toUtf8() + "'");
    QProcessEnvironment env;
    for (const char* name : {"PATH", "HOME"})
        env.insert(name, qEnvironmentVariable(name));
    env.insert("LANG", "C.UTF-8");
    env.insert("LC_TIME", "C.UTF-8");
    env.insert("TZ", "Europe/Kyiv");
    env.insert("VEZHA_MQTT_PASSWORD", "secret");
    env.insert("VEZHA_COM1", writer.device());
    env.insert("VEZHA_RECORD_OPTIONS", "--interval 1s");
    env.insert("LD_PRELOAD", "");
    env.insert("SSH_AUTH_SOCK", "/tmp/agent");
    env.insert("AWS_SECRET_ACCESS_KEY", "also-secret");
    recorder.setProcessEnvironment(env);
    recorder.start(VEZHA_RECORD_PATH, {"--high", "1500", "--on-alarm", program, base});
    ASSERT_TRUE(recorder.waitForStarted(10'000));
    ASSERT_TRUE(waitUntil([&] {
        QFile file(printed);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("VEZHA_SESSION=");
    })) << recorder.readAllStandardError().toStdString();
    EXPECT_EQ(stop(), 0);

    QFile file(printed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.contains("secret")) << text.toStdString();
    QStringList names;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
        names << line.section('=', 0, 0);
    names.sort();
    // PWD is the shell's own, set by sh for the script whatever it was given.
    const QStringList expected{"HOME", "LANG",        "LC_TIME",       "PATH",       "PWD",
                               "TZ",   "VEZHA_ALARM", "VEZHA_SESSION", "VEZHA_TIME", "VEZHA_VALUE"};
    EXPECT_EQ(names, expected) << text.toStdString();
    EXPECT_TRUE(text.contains("VEZHA_ALARM=high")) << text.toStdString();
    EXPECT_TRUE(text.contains("TZ=Europe/Kyiv")) << text.toStdString();
}

} // namespace

namespace {

struct Recorded {
    QTime time;
    int value = 0;
};

// The readings of a data file written today: a date, a time and a value, a line each.
std::vector<Recorded> recordedReadings(const QString& file) {
    QFile f(file);
    std::vector<Recorded> readings;
    if (!f.open(QIODevice::ReadOnly))
        return readings;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (qsizetype i = 0; i + 2 < lines.size(); i += 3)
        readings.push_back({QTime::fromString(QString::fromLatin1(lines[i + 1].trimmed()),
                                              QStringLiteral("HH:mm:ss")),
                            lines[i + 2].trimmed().toInt()});
    return readings;
}

// The least-squares slope, °C a minute, of the readings within `window` seconds up to the
// reading at `end`.
double slopeUpTo(const std::vector<Recorded>& readings, std::size_t end, int window) {
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i <= end; ++i) {
        const int before = readings[i].time.secsTo(readings[end].time);
        if (before <= window)
            points.push_back({-before / 60.0, double(readings[i].value)});
    }
    double mx = 0, my = 0;
    for (const auto& [x, y] : points) {
        mx += x;
        my += y;
    }
    mx /= double(points.size());
    my /= double(points.size());
    double sxx = 0, sxy = 0;
    for (const auto& [x, y] : points) {
        sxx += (x - mx) * (x - mx);
        sxy += (x - mx) * (y - my);
    }
    return sxx > 0 ? sxy / sxx : 0;
}

} // namespace

// Level, then rising 120 °C a minute for a while, then level again, against --max-rate 60 over
// ten seconds: the program runs once as the rate passes 60 and once as it is back under 54, each
// time at the very reading whose window of recorded readings says so.
TEST_F(VezhaRecordAlarmTest, maxRateRunsTheProgramAtTheReadingThatCrossesIt) {
    ASSERT_TRUE(writer.isValid());
    const QString program = script(
        "alarm.sh", "echo \"$VEZHA_ALARM|$VEZHA_VALUE|$VEZHA_TIME\" >> '" + runs.toUtf8() + "'");
    recorder.start(VEZHA_RECORD_PATH, {"--device", writer.device(), "--max-rate", "60",
                                       "--rate-window", "10s", "--on-alarm", program, base});
    ASSERT_TRUE(recorder.waitForStarted(10'000));
    ASSERT_TRUE(waitUntil([&] { return dataLines() >= 3 * 12; }))
        << recorder.readAllStandardError().toStdString();
    EXPECT_TRUE(runLines().isEmpty());

    QElapsedTimer ramp;
    ramp.start();
    while (ramp.elapsed() < 15'000) {
        writer.value = 1000 + int(ramp.elapsed() / 500); // two degrees a second
        QThread::msleep(50);
    }
    ASSERT_TRUE(waitUntil([&] { return runLines().size() >= 2; }))
        << runLines().join('\n').toStdString();
    ASSERT_TRUE(recordsMore(2)); // and no third run with them
    EXPECT_EQ(stop(), 0);

    const QStringList lines = runLines();
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    const std::vector<Recorded> readings = recordedReadings(base + ".grf");
    const struct {
        const char* alarm;
        bool above; // the rate at the reading: above the limit (or within nine tenths of it)
    } expected[] = {{"rate", true}, {"normal", false}};
    for (int k = 0; k < 2; ++k) {
        const QStringList run = lines[k].split('|');
        ASSERT_EQ(run.size(), 3);
        EXPECT_EQ(run[0], expected[k].alarm);
        const QTime at = QDateTime::fromString(run[2], Qt::ISODate).time();
        const auto it = std::find_if(readings.begin(), readings.end(),
                                     [&](const Recorded& r) { return r.time == at; });
        ASSERT_NE(it, readings.end()) << run[2].toStdString();
        const auto i = std::size_t(it - readings.begin());
        ASSERT_GT(i, 0u);
        EXPECT_EQ(run[1].toInt(), it->value);
        const double now = slopeUpTo(readings, i, 10);
        const double before = slopeUpTo(readings, i - 1, 10);
        if (expected[k].above) {
            EXPECT_GT(std::abs(now), 60) << now;
            EXPECT_LE(std::abs(before), 60) << before;
        } else {
            EXPECT_LE(std::abs(now), 54) << now;
            EXPECT_GT(std::abs(before), 54) << before;
        }
    }
    const QString out = QString::fromLocal8Bit(recorder.readAllStandardOutput());
    EXPECT_EQ(out.count("Швидкість зміни понад 60 °C/хв"), 1) << out.toStdString();
    EXPECT_EQ(out.count("Швидкість зміни знову в межах"), 1) << out.toStdString();
}

// A good run that held at 1000 °C for five seconds and then at 1100 °C until 15 s, against
// readings of 1000 °C and --max-deviation 20: the program runs at the reading six seconds after
// the session's first ("deviation"), then at the first reading back at the reference ("normal");
// past the reference's end nothing more is judged, whatever the readings.
TEST_F(VezhaRecordAlarmTest,
       maxDeviationRunsTheProgramAtTheReadingsThatLeaveAndRejoinTheReference) {
    ASSERT_TRUE(writer.isValid());
    const QString reference = dir.file("good run.grf");
    ASSERT_TRUE(writeReferenceRun(reference, QDateTime(QDate(2026, 11, 2), QTime(8, 0)), 15,
                                  [](int second) { return second <= 5 ? 1000 : 1100; }));
    const QString program = script(
        "alarm.sh", "echo \"$VEZHA_ALARM|$VEZHA_VALUE|$VEZHA_TIME\" >> '" + runs.toUtf8() + "'");
    recorder.start(VEZHA_RECORD_PATH, {"--device", writer.device(), "--reference", reference,
                                       "--max-deviation", "20", "--on-alarm", program, base});
    ASSERT_TRUE(recorder.waitForStarted(10'000));
    ASSERT_TRUE(waitUntil([&] { return runLines().size() >= 1; }))
        << recorder.readAllStandardError().toStdString();
    writer.value = 1100;
    ASSERT_TRUE(waitUntil([&] { return runLines().size() >= 2; }))
        << runLines().join('\n').toStdString();
    // Past the reference's end (15 s after the first reading), far from where it ended.
    ASSERT_TRUE(waitUntil([&] { return recordedReadings(base + ".grf").size() >= 18; }));
    writer.value = 1000;
    const std::size_t before = recordedReadings(base + ".grf").size();
    ASSERT_TRUE(waitUntil([&] { return recordedReadings(base + ".grf").size() >= before + 3; }));
    EXPECT_EQ(stop(), 0);

    const QStringList lines = runLines();
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    const std::vector<Recorded> readings = recordedReadings(base + ".grf");
    ASSERT_FALSE(readings.empty());
    const QTime first = readings.front().time;
    const QStringList left = lines[0].split('|');
    const QStringList back = lines[1].split('|');
    ASSERT_EQ(left.size(), 3);
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(left[0], "deviation");
    EXPECT_EQ(left[1], "1000");
    EXPECT_EQ(first.secsTo(QDateTime::fromString(left[2], Qt::ISODate).time()), 6);
    EXPECT_EQ(back[0], "normal");
    EXPECT_EQ(back[1], "1100");
    // At the first reading of 1100 °C, while the reference lasts.
    const auto firstBack = std::find_if(readings.begin(), readings.end(),
                                        [](const Recorded& r) { return r.value == 1100; });
    ASSERT_NE(firstBack, readings.end());
    EXPECT_EQ(QDateTime::fromString(back[2], Qt::ISODate).time(), firstBack->time);
    EXPECT_LE(first.secsTo(firstBack->time), 15);

    // The session's files are what they are without a reference: the readings alone.
    vezha::DateSeparatorRule rule;
    rule.activate();
    const vezha::TextFormats formats(vezha::LocaleFormats::fromSystem(), rule);
    QFile grf(base + ".grf");
    QFile txt(base + ".txt");
    ASSERT_TRUE(grf.open(QIODevice::ReadOnly) && txt.open(QIODevice::ReadOnly));
    const QByteArray dataBytes = grf.readAll();
    const DataFileContent data =
        ReferenceDataFileReader(formats).read(vezha::Cp1251TextFile::decode(dataBytes));
    EXPECT_FALSE(data.error);
    ASSERT_EQ(std::size_t(data.records.size()), readings.size());
    EXPECT_EQ(dataBytes.count("\r\n"), 3 * data.records.size());
    EXPECT_EQ(dataBytes.count('\n'), 3 * data.records.size());
    const QStringList log = vezha::Cp1251TextFile::decode(txt.readAll());
    QStringList expectedLog = log.mid(0, 3);
    for (const DataRecord& r : data.records)
        expectedLog << vezha::RecordLines::sampleLine(r.timeText, QString::number(r.value));
    EXPECT_EQ(log, expectedLog);

    const QString out = QString::fromLocal8Bit(recorder.readAllStandardOutput());
    EXPECT_EQ(out.count("Відхилення від порівняння понад 20 °C: 1000 °C, за порівнянням 1100 °C"),
              1)
        << out.toStdString();
    EXPECT_EQ(out.count("Порівняння скінчилося"), 1) << out.toStdString();
}

// A reference that cannot be read is found at the start, before anything is written.
TEST_F(VezhaRecordAlarmTest, aReferenceThatCannotBeReadIsRefusedAtTheStart) {
    ASSERT_TRUE(writer.isValid());
    QFile broken(dir.file("broken.grf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a data file\r\n");
    broken.close();
    QFile empty(dir.file("empty.grf"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const struct {
        QString file;
        const char* says;
    } cases[] = {{dir.file("no-such.grf"), "no-such.grf"},
                 {broken.fileName(), "Не вдалося прочитати файл даних"},
                 {empty.fileName(), "немає жодного показу"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        recorder.start(VEZHA_RECORD_PATH, {"--device", writer.device(), "--reference", c.file,
                                           "--max-deviation", "20", base});
        ASSERT_TRUE(recorder.waitForFinished(20'000));
        EXPECT_EQ(recorder.exitCode(), 2);
        const QString error = QString::fromLocal8Bit(recorder.readAllStandardError());
        EXPECT_TRUE(error.contains("--reference")) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_FALSE(QFile::exists(base + ".txt") || QFile::exists(base + ".grf"));
    }
}

// A session continued after a restart: its readings are compared from the session's own first
// reading, in the data file, not from the first of this run. The reference leaves 1000 °C six
// seconds in, so the first reading after a later restart is already far from it.
TEST_F(VezhaRecordAlarmTest, aContinuedSessionIsComparedFromItsFirstReadingInTheFile) {
    ASSERT_TRUE(writer.isValid());
    const QString reference = dir.file("good run.grf");
    ASSERT_TRUE(writeReferenceRun(reference, QDateTime(QDate(2026, 11, 2), QTime(8, 0)), 600,
                                  [](int second) { return second <= 5 ? 1000 : 1500; }));
    recorder.start(VEZHA_RECORD_PATH, {"--device", writer.device(), "--count", "2", base});
    ASSERT_TRUE(recorder.waitForFinished(20'000));
    ASSERT_EQ(recorder.exitCode(), 0);
    const QTime first = recordedReadings(base + ".grf").front().time;
    ASSERT_TRUE(waitUntil([&] { return first.secsTo(QTime::currentTime()) >= 8; }));

    const QString program = script(
        "alarm.sh", "echo \"$VEZHA_ALARM|$VEZHA_VALUE|$VEZHA_TIME\" >> '" + runs.toUtf8() + "'");
    recorder.start(VEZHA_RECORD_PATH,
                   {"--device", writer.device(), "--continue", "--reference", reference,
                    "--max-deviation", "20", "--on-alarm", program, base});
    ASSERT_TRUE(recorder.waitForStarted(10'000));
    ASSERT_TRUE(waitUntil([&] { return !runLines().isEmpty(); }))
        << recorder.readAllStandardError().toStdString();
    EXPECT_EQ(stop(), 0);
    const std::vector<Recorded> readings = recordedReadings(base + ".grf");
    ASSERT_GE(readings.size(), 3u);
    const QStringList run = runLines().first().split('|');
    ASSERT_EQ(run.size(), 3);
    EXPECT_EQ(run[0], "deviation");
    // At the first reading of this run.
    EXPECT_EQ(QDateTime::fromString(run[2], Qt::ISODate).time(), readings[2].time);
}
