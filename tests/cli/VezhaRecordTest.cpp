// The vezha-record program itself, run as a user or a service would run it, against the simulated
// pyrometer on a real pseudo-terminal, writing real files.
#include "Cp1251TextFile.h"
#include "DateSeparatorRule.h"
#include "LocaleFormats.h"
#include "ProcessOutput.h"
#include "PseudoTerminal.h"
#include "PyrometerSimulator.h"
#include "QtPrinters.h"
#include "RecordLines.h"
#include "ReferenceDataFileReader.h"
#include "SmallDisk.h"
#include "TempDir.h"
#include "TextFormats.h"
#include "WaitUntil.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <random>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vezha {
namespace {

using namespace std::chrono_literals;

// Both files as the program would read them back.
struct Session {
    QStringList logLines;
    QByteArray logBytes;
    QByteArray dataBytes;
    DataFileContent data;
};

class VezhaRecordTest : public ::testing::Test {
protected:
    TempDir dir;
    QString base = dir.file("night");
    DateSeparatorRule rule;
    // The child reads the same regional settings as this test, and writes as the program does
    // after a press of Дані.
    TextFormats formats{LocaleFormats::fromSystem(), rule};
    QProcess recorder;

    void SetUp() override { rule.activate(); }
    void TearDown() override {
        if (recorder.state() != QProcess::NotRunning) {
            recorder.kill();
            recorder.waitForFinished(10'000);
        }
    }

    void start(const QStringList& arguments) {
        recorder.start(QStringLiteral(VEZHA_RECORD_PATH), arguments);
        ASSERT_TRUE(recorder.waitForStarted(10'000));
    }
    // Runs to the end; the exit code.
    int run(const QStringList& arguments) {
        recorder.start(QStringLiteral(VEZHA_RECORD_PATH), arguments);
        if (!recorder.waitForFinished(30'000))
            return -1;
        return recorder.exitStatus() == QProcess::NormalExit ? recorder.exitCode() : -2;
    }
    int stopWith(int signal) {
        if (::kill(pid_t(recorder.processId()), signal) != 0 || !recorder.waitForFinished(20'000))
            return -1;
        return recorder.exitStatus() == QProcess::NormalExit ? recorder.exitCode() : -2;
    }

    Session session() const {
        Session s;
        s.logBytes = bytesOf(base + ".txt");
        s.dataBytes = bytesOf(base + ".grf");
        s.logLines = Cp1251TextFile::decode(s.logBytes);
        s.data = ReferenceDataFileReader(formats).read(Cp1251TextFile::decode(s.dataBytes));
        return s;
    }
    qsizetype records() const { return session().data.records.size(); }

    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The recorder's standard output, gathered into `out` (ProcessOutput.h).
    bool saysSoon(QByteArray& out, const QString& text, qsizetype from = 0) {
        return ::saysSoon(recorder, out, text, from);
    }
    qsizetype saidSoFar(QByteArray& out) { return ::saidSoFar(recorder, out); }

    // Both files whole, and the log's samples the same readings as the data file's records.
    void expectWholeAndAlike(const Session& s) {
        EXPECT_FALSE(s.data.error) << s.data.error->message;
        EXPECT_TRUE(s.logBytes.endsWith("\r\n"));
        EXPECT_TRUE(s.dataBytes.isEmpty() || s.dataBytes.endsWith("\r\n"));
        ASSERT_GE(s.logLines.size(), 3);
        EXPECT_EQ(s.logLines[1], RecordLines::logHeading1());
        QStringList expectedLog = s.logLines.mid(0, 3);
        QDate day = s.data.records.isEmpty() ? QDate() : s.data.records.first().date;
        for (const DataRecord& r : s.data.records) {
            if (r.date != day)
                expectedLog << RecordLines::logDayHeader(formats.dateText(day = r.date));
            expectedLog << RecordLines::sampleLine(r.timeText, QString::number(r.value));
        }
        EXPECT_EQ(s.logLines, expectedLog);
    }
    // Records whose time of day lies in [from, to); seconds are whole in the file.
    static QList<DataRecord> recordsBetween(const Session& s, const QDateTime& from,
                                            const QDateTime& to) {
        QList<DataRecord> inside;
        for (const DataRecord& r : s.data.records) {
            const QDateTime at(r.date, r.time);
            if (at >= from && at < to)
                inside << r;
        }
        return inside;
    }
    static QDateTime wholeSecond(const QDateTime& t) { return t.addMSecs(-t.time().msec()); }
};

std::string textOf(const QByteArray& bytes) {
    return QString::fromLocal8Bit(bytes).toStdString();
}

TEST_F(VezhaRecordTest, helpExitsZeroAndBadArgumentsExitTwoWithTheUsage) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(recorder.readAllStandardOutput()).contains("--continue"));
    EXPECT_EQ(run({"--interval", "51m", base}), 2);
    const QString error = QString::fromLocal8Bit(recorder.readAllStandardError());
    EXPECT_TRUE(error.contains("51m") && error.contains("Використання: vezha-record"))
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(base + ".txt") || QFileInfo::exists(base + ".grf"));
}

TEST_F(VezhaRecordTest, existingSessionFilesAreRefusedWithExitTwoAndLeftAsTheyWere) {
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    const QByteArray before = "a log of someone else's\r\n";
    QFile log(base + ".txt");
    ASSERT_TRUE(log.open(QIODevice::WriteOnly) && log.write(before) == before.size());
    log.close();

    EXPECT_EQ(run({"--device", sim.devicePath(), base}), 2);
    const QString error = QString::fromLocal8Bit(recorder.readAllStandardError());
    EXPECT_TRUE(error.contains("--continue") && error.contains("--overwrite")) << error;
    EXPECT_EQ(bytesOf(base + ".txt"), before);
    EXPECT_FALSE(QFileInfo::exists(base + ".grf"));
    // Only the file that is there is named.
    EXPECT_TRUE(error.contains("night.txt")) << error;
    EXPECT_FALSE(error.contains("night.grf")) << error;
}

TEST_F(VezhaRecordTest, aPortThatDoesNotOpenAtStartExitsOneWithTheProgramsReason) {
    const QString missing = dir.file("no-such-device");
    EXPECT_EQ(run({"--device", missing, base}), 1);
    QString error = QString::fromLocal8Bit(recorder.readAllStandardError());
    EXPECT_TRUE(error.contains("Помилка відкриття порту " + missing)) << error;
    EXPECT_TRUE(error.contains("Пристрій: " + missing)) << error;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VEZHA_COM3", missing);
    recorder.setProcessEnvironment(env);
    EXPECT_EQ(run({"--port", "COM3", "--overwrite", base}), 1);
    error = QString::fromLocal8Bit(recorder.readAllStandardError());
    EXPECT_TRUE(error.contains("Помилка відкриття порту COM3")) << error;
    EXPECT_TRUE(error.contains("Пристрій: " + missing)) << error;
    EXPECT_FALSE(QFileInfo::exists(base + ".txt") || QFileInfo::exists(base + ".grf"));
}

// A reason a person meets often is said in Ukrainian, as every program of Вежа says it.
TEST_F(VezhaRecordTest, aFullDiskAtStartExitsOneSayingSoInUkrainian) {
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason();
    ASSERT_TRUE(SmallDisk::fill(disk.file("filler")));
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    EXPECT_EQ(run({"--device", sim.devicePath(), disk.file("night")}), 1);
    const QString error = QString::fromLocal8Bit(recorder.readAllStandardError());
    EXPECT_TRUE(error.contains(": на диску немає місця")) << error;
}

// The device behind a link name, as udev names an adapter: the name goes for three seconds and
// comes back. Nobody presses anything.
TEST_F(VezhaRecordTest, aDeviceThatVanishesAndReturnsIsRecordedAgainIntoTheSameFiles) {
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    const QString link = dir.file("pyrometer");
    ASSERT_TRUE(QFile::link(sim.devicePath(), link));

    start({"--device", link, "--interval", "1s", base});
    ASSERT_TRUE(waitUntil([&] { return records() >= 2; }))
        << textOf(recorder.readAllStandardError());

    QByteArray gathered;
    const qsizetype said = saidSoFar(gathered);
    ASSERT_TRUE(QFile::remove(link));
    const QDateTime removed = QDateTime::currentDateTime();
    const qsizetype before = records();
    // Back once the program has seen it gone and let a reading due meanwhile go unrecorded.
    ASSERT_TRUE(saysSoon(gathered, QStringLiteral("Зв'язок з пірометром утрачено"), said));
    ASSERT_TRUE(saysSoon(gathered, QStringLiteral("Показ не записано"), said)) << textOf(gathered);
    const QDateTime returned = QDateTime::currentDateTime();
    ASSERT_TRUE(QFile::link(sim.devicePath(), link));
    ASSERT_TRUE(waitUntil([&] { return records() >= before + 2; }));
    EXPECT_EQ(stopWith(SIGTERM), 0);

    const Session s = session();
    expectWholeAndAlike(s);
    // The loss shows within a reopen; a step already under way may still take the last value.
    EXPECT_EQ(recordsBetween(s, wholeSecond(removed).addSecs(1), wholeSecond(returned)).size(), 0)
        << "removed " << removed.toString("HH:mm:ss.zzz").toStdString() << ", returned "
        << returned.toString("HH:mm:ss.zzz").toStdString();
    EXPECT_GE(recordsBetween(s, wholeSecond(returned), QDateTime::currentDateTime()).size(), 2);
    for (const DataRecord& r : s.data.records)
        EXPECT_EQ(r.value, 1000);

    // Off a terminal: a line per change of state, none per reading.
    const QString out = QString::fromLocal8Bit(gathered + recorder.readAllStandardOutput());
    EXPECT_EQ(out.count(QStringLiteral("Зв'язок з пірометром утрачено (") + link), 1) << out;
    EXPECT_EQ(out.count(QStringLiteral("Зв'язок з пірометром відновлено")), 1) << out;
    EXPECT_TRUE(out.contains("Пристрій: " + link)) << out;
    EXPECT_TRUE(out.contains("SIGTERM")) << out;
    EXPECT_LT(out.count('\n'), 20) << out;
}

TEST_F(VezhaRecordTest, aSilentDeviceAddsNoReadingsUntilItSendsAgain) {
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    start({"--device", sim.devicePath(), base});
    ASSERT_TRUE(waitUntil([&] { return records() >= 2; }));

    QByteArray gathered;
    const qsizetype said = saidSoFar(gathered);
    ASSERT_EQ(::kill(pid_t(sim.processId()), SIGSTOP), 0);
    const QDateTime silent = QDateTime::currentDateTime();
    // Silent until the program has let a reading go unrecorded for want of a fresh value.
    ASSERT_TRUE(saysSoon(gathered, QStringLiteral("Показ не записано"), said));
    const QDateTime sending = QDateTime::currentDateTime();
    ASSERT_EQ(::kill(pid_t(sim.processId()), SIGCONT), 0);
    const qsizetype before = records();
    ASSERT_TRUE(waitUntil([&] { return records() >= before + 2; }));
    EXPECT_EQ(stopWith(SIGINT), 0);

    const Session s = session();
    expectWholeAndAlike(s);
    // A value stays fresh for two seconds after its frame; after that, nothing until frames
    // come again.
    EXPECT_EQ(recordsBetween(s, wholeSecond(silent).addSecs(3), wholeSecond(sending)).size(), 0);
    EXPECT_GE(recordsBetween(s, wholeSecond(sending), QDateTime::currentDateTime()).size(), 2);
    const QString out = QString::fromLocal8Bit(gathered + recorder.readAllStandardOutput());
    // A start slowed down by a loaded machine may add a run of its own.
    EXPECT_GE(out.count(QStringLiteral("  пірометр не надсилає даних\n")), 1) << out;
    EXPECT_GE(out.count(QStringLiteral("Показ не записано")), 1) << out;
}

// A pyrometer on a line that picks up noise: bursts of random bytes between its frames never
// become readings, and the status says what is going on while they last.
TEST_F(VezhaRecordTest, noiseOnTheLineIsNeverRecorded) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    ::fcntl(pty.masterFd(), F_SETFL, ::fcntl(pty.masterFd(), F_GETFL) | O_NONBLOCK);
    std::atomic<bool> writing = true;
    std::thread writer([&] {
        std::mt19937 random(11);
        std::uniform_int_distribution<int> anyByte(0, 255);
        const auto started = std::chrono::steady_clock::now();
        const char frame1234[] = {0x10, 0x24, 0x3D, 0x42};
        while (writing) {
            // A second of noise, then a clean second, in turn.
            const bool burst = (std::chrono::steady_clock::now() - started) / 1s % 2 == 1;
            QByteArray bytes(frame1234, 4);
            for (int i = 0; burst && i < 12; ++i)
                bytes += char(anyByte(random));
            pty.write(bytes);
            std::this_thread::sleep_for(10ms);
        }
    });
    const auto stopWriter = qScopeGuard([&] {
        writing = false;
        writer.join();
    });

    ASSERT_EQ(run({"--device", pty.slavePath(), "--for", "6s", base}), 0)
        << recorder.readAllStandardError().toStdString();
    const Session s = session();
    expectWholeAndAlike(s);
    EXPECT_GE(s.data.records.size(), 3);
    for (const DataRecord& r : s.data.records)
        EXPECT_EQ(r.value, 1234);
    const QString out = QString::fromLocal8Bit(recorder.readAllStandardOutput());
    EXPECT_GE(out.count(QStringLiteral("  перешкоди на лінії\n")), 1) << out;
}

// A service restarted in the night goes on with the same files: no second header, and the
// readings of both runs read back as one session.
TEST_F(VezhaRecordTest, aCountedRunEndsByItselfAndContinuingAppendsToItsFiles) {
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1234"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    ASSERT_EQ(run({"--device", sim.devicePath(), "--count", "2", base}), 0)
        << textOf(recorder.readAllStandardError());
    EXPECT_EQ(records(), 2);
    ASSERT_EQ(run({"--device", sim.devicePath(), "--count", "1", "--continue", base}), 0)
        << textOf(recorder.readAllStandardError());

    const Session s = session();
    expectWholeAndAlike(s);
    EXPECT_EQ(s.data.records.size(), 3);
    EXPECT_EQ(s.logLines.count(RecordLines::logHeading1()), 1);
}

// A link planted under a session's name must not make the recorder write wherever it points.
TEST_F(VezhaRecordTest, aLinkInPlaceOfASessionFileIsNeitherFollowedNorReplaced) {
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    const QString target = dir.file("elsewhere.txt");
    ASSERT_TRUE(QFile::link(target, base + ".txt"));

    EXPECT_EQ(run({"--device", sim.devicePath(), "--count", "1", base}), 2);
    const QString error = QString::fromLocal8Bit(recorder.readAllStandardError());
    EXPECT_TRUE(error.contains("night.txt") && !error.contains("night.grf")) << error;
    for (const char* existing : {"--overwrite", "--continue"}) {
        EXPECT_EQ(run({"--device", sim.devicePath(), "--count", "1", existing, base}), 1)
            << existing;
        EXPECT_TRUE(QString::fromLocal8Bit(recorder.readAllStandardError()).contains("night.txt"));
    }
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(base + ".txt").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(base + ".grf"));
}

// A pipe under a session file's name: opening it for writing would wait for a reader for ever,
// where no signal reaches. The recorder refuses it at once and leaves it as it is.
struct PipeAtAName {
    const char* name;
    const char* suffix;
    const char* how;
};
void PrintTo(const PipeAtAName& p, std::ostream* out) {
    *out << p.name;
}

class PipeAtASessionName : public VezhaRecordTest,
                           public ::testing::WithParamInterface<PipeAtAName> {};

TEST_P(PipeAtASessionName, isRefusedAtOnceAndLeftAsItIs) {
    const PipeAtAName& p = GetParam();
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    const QString pipe = base + p.suffix;
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);

    start({"--device", sim.devicePath(), "--count", "1", p.how, base});
    if (!recorder.waitForFinished(10'000)) {
        // Hung in the open: a signal must still end it.
        EXPECT_EQ(stopWith(SIGTERM), 0);
        FAIL() << "waited on the pipe";
    }
    EXPECT_EQ(recorder.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(recorder.readAllStandardError());
    EXPECT_TRUE(error.contains(QFileInfo(pipe).fileName()) && error.contains("не звичайний файл"))
        << error;
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

INSTANTIATE_TEST_SUITE_P(
    Pipes, PipeAtASessionName,
    ::testing::Values(PipeAtAName{"atTheDataFileContinuing", ".grf", "--continue"},
                      PipeAtAName{"atTheDataFileOverwriting", ".grf", "--overwrite"},
                      PipeAtAName{"atTheLogContinuing", ".txt", "--continue"},
                      PipeAtAName{"atTheLogOverwriting", ".txt", "--overwrite"}),
    [](const auto& info) { return std::string(info.param.name); });

// A link put under the data file's name while recording (the file itself moved aside): nothing is
// written through it, the recorder says so once, and both files take the readings again once the
// session's own file is back under its name. Both miss the same readings meanwhile.
TEST_F(VezhaRecordTest, aLinkSwappedInWhileRecordingIsNotWrittenThrough) {
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    const QString target = dir.file("target");
    const QByteArray untouched = "not a session file\r\n";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(untouched) == untouched.size());
    }
    start({"--device", sim.devicePath(), base});
    ASSERT_TRUE(waitUntil([&] { return records() >= 2; }));
    QString out;
    const auto saysSoon = [&](const QString& text) {
        return waitUntil([&] {
            recorder.waitForReadyRead(100);
            out += QString::fromLocal8Bit(recorder.readAllStandardOutput());
            return out.contains(text);
        });
    };

    ASSERT_TRUE(QFile::rename(base + ".grf", dir.file("aside")));
    ASSERT_TRUE(QFile::link(target, base + ".grf"));
    ASSERT_TRUE(saysSoon(QStringLiteral("символьне посилання"))) << out.toStdString();
    ASSERT_TRUE(QFile::remove(base + ".grf"));
    ASSERT_TRUE(QFile::rename(dir.file("aside"), base + ".grf"));
    ASSERT_TRUE(saysSoon(QStringLiteral("Запис у файли відновлено"))) << out.toStdString();
    const qsizetype back = records();
    ASSERT_TRUE(waitUntil([&] { return records() >= back + 1; }));
    EXPECT_EQ(stopWith(SIGTERM), 0);

    EXPECT_EQ(bytesOf(target), untouched);
    expectWholeAndAlike(session());
    out += QString::fromLocal8Bit(recorder.readAllStandardOutput());
    EXPECT_EQ(out.count(QStringLiteral("символьне посилання")), 1) << out.toStdString();
}

// A data file whose end is not a data file's is not continued: both files stay byte for byte,
// and the refusal names the file and the line.
TEST_F(VezhaRecordTest, continuingAFileThatDoesNotEndAsADataFileExitsTwoNamingTheLine) {
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    ASSERT_EQ(run({"--device", sim.devicePath(), "--count", "2", base}), 0)
        << textOf(recorder.readAllStandardError());
    QFile data(base + ".grf");
    ASSERT_TRUE(data.open(QIODevice::Append));
    ASSERT_EQ(data.write("notes of the night\r\n"), 20);
    data.close();
    const QByteArray logBefore = bytesOf(base + ".txt");
    const QByteArray dataBefore = bytesOf(base + ".grf");

    EXPECT_EQ(run({"--device", sim.devicePath(), "--count", "1", "--continue", base}), 2);
    const QString error = QString::fromLocal8Bit(recorder.readAllStandardError());
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(base + ".grf") + ":7: ")) << error;
    EXPECT_EQ(bytesOf(base + ".txt"), logBefore);
    EXPECT_EQ(bytesOf(base + ".grf"), dataBefore);
}

// A run killed between the data file's record and the log's sample leaves the log one reading
// behind, and one killed inside a record leaves a piece of it; the next run cuts off the piece,
// brings the log into line, says both, and both files read the same readings.
TEST_F(VezhaRecordTest, continuingAfterAKillBetweenTheTwoWritesMakesTheFilesAgree) {
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    ASSERT_EQ(run({"--device", sim.devicePath(), "--count", "2", base}), 0)
        << textOf(recorder.readAllStandardError());
    // What the kill leaves: the last sample line never reached the log.
    QByteArray log = bytesOf(base + ".txt");
    log.chop(log.size() - log.lastIndexOf("\r\n", log.size() - 3) - 2);
    QFile file(base + ".txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(log), log.size());
    file.close();
    ASSERT_EQ(session().logLines.size(), 4);
    // And a kill inside the next record's write: its date cut short.
    QFile data(base + ".grf");
    ASSERT_TRUE(data.open(QIODevice::Append));
    const QByteArray piece = formats.dateText(QDate(2026, 9, 16)).left(5).toLatin1();
    ASSERT_EQ(data.write(piece), piece.size());
    data.close();

    ASSERT_EQ(run({"--device", sim.devicePath(), "--count", "1", "--continue", base}), 0)
        << textOf(recorder.readAllStandardError());
    const QString out = QString::fromLocal8Bit(recorder.readAllStandardOutput());
    EXPECT_TRUE(out.contains("доповнено") && out.contains("обірваний запис")) << out.toStdString();
    const Session s = session();
    expectWholeAndAlike(s);
    EXPECT_EQ(s.data.records.size(), 3);
}

// A start that fails for want of space takes back the files it made, so the next start, with
// space again, is not refused for an earlier session that never was.
TEST_F(VezhaRecordTest, aStartOnAFullDiskLeavesNoFilesSoTheNextStartRuns) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString disk = dir.file("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    QFile filler(disk + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    filler.close();

    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    const QString full = disk + "/full";
    EXPECT_EQ(run({"--device", sim.devicePath(), "--count", "1", full}), 1);
    const QString error = QString::fromLocal8Bit(recorder.readAllStandardError());
    EXPECT_TRUE(error.contains("full.txt")) << error;
    EXPECT_FALSE(QFileInfo::exists(full + ".txt"));
    EXPECT_FALSE(QFileInfo::exists(full + ".grf"));

    ASSERT_TRUE(filler.remove());
    EXPECT_EQ(run({"--device", sim.devicePath(), "--count", "1", full}), 0)
        << textOf(recorder.readAllStandardError());
    EXPECT_EQ(Cp1251TextFile::read(full + ".grf").lines.size(), 3);
}

// A lock file under the device's name, held by a live process. Only one the system keeps, from a
// user who could open the device, stands for a program that holds it: any user may write to
// /var/tmp or /run/lock, and a file planted there must not stop a recording.
struct PlantedLock {
    const char* name;
    const char* folder;
    bool byAnotherUser; // else by root, as the recorder
    bool holdsThePort;
};
void PrintTo(const PlantedLock& lock, std::ostream* out) {
    *out << lock.name;
}

class PlantedLockFile : public VezhaRecordTest, public ::testing::WithParamInterface<PlantedLock> {
protected:
    QProcess holder; // the live process the file names
    QString lockFile;

    void TearDown() override {
        holder.kill();
        holder.waitForFinished(5000);
        if (!lockFile.isEmpty())
            QFile::remove(lockFile);
        VezhaRecordTest::TearDown();
    }
};

TEST_P(PlantedLockFile, holdsThePortOnlyWhenTheSystemKeepsItForAUserOfTheDevice) {
    const PlantedLock& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting a file as another user needs root";
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    lockFile = QString(c.folder) + "/LCK.." + sim.devicePath().mid(5).replace('/', '_');
    ASSERT_FALSE(QFileInfo::exists(lockFile)) << lockFile.toStdString();

    // The process writes its own id into the file, then lives on as `sleep`.
    const QStringList plant{"sh", "-c", "echo $$ > \"$0\"; exec sleep 120", lockFile};
    if (c.byAnotherUser) {
        holder.start("setpriv",
                     QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"} +
                         plant);
    } else {
        holder.start(plant.first(), plant.mid(1));
    }
    ASSERT_TRUE(holder.waitForStarted(10'000)) << holder.errorString().toStdString();
    if (!waitUntil([&] { return bytesOf(lockFile).trimmed().toLongLong() == holder.processId(); },
                   10s))
        GTEST_SKIP() << "cannot run a process as another user here: "
                     << textOf(holder.readAllStandardError());
    ASSERT_EQ(QFileInfo(lockFile).ownerId(), c.byAnotherUser ? 65534u : 0u);

    const int exitCode = run({"--device", sim.devicePath(), "--count", "2", base});
    const QString error = QString::fromLocal8Bit(recorder.readAllStandardError());
    if (c.holdsThePort) {
        EXPECT_EQ(exitCode, 1);
        EXPECT_TRUE(error.contains(QStringLiteral("зайнятий"))) << error;
    } else {
        EXPECT_EQ(exitCode, 0) << error;
        EXPECT_EQ(records(), 2);
    }
}

const PlantedLock plantedLocks[] = {
    {"byAnotherUserInVarTmp", "/var/tmp", true, false},
    {"byAnotherUserInRunLock", "/run/lock", true, false},
    {"byRootInVarTmp", "/var/tmp", false, false},
    {"byRootInRunLock", "/run/lock", false, true},
};

INSTANTIATE_TEST_SUITE_P(Locks, PlantedLockFile, ::testing::ValuesIn(plantedLocks),
                         [](const auto& info) { return std::string(info.param.name); });

// How a recording is ended from outside: Ctrl+C, a service stopped, an SSH session that closes.
// Its output goes to a pipe, as to a journal: each line arrives while it runs, not at the exit,
// so a recorder killed outright still leaves its account.
class StoppedBySignal : public VezhaRecordTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoppedBySignal, finishesTheReadingBeingWrittenAndSaysSo) {
    const int signal = GetParam();
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    start({"--device", sim.devicePath(), base});

    QByteArray out;
    QElapsedTimer since;
    since.start();
    while (!out.contains('\n') && since.elapsed() < 2000) {
        recorder.waitForReadyRead(100);
        out += recorder.readAllStandardOutput();
    }
    EXPECT_TRUE(out.contains(QStringLiteral("Запис з ").toLocal8Bit()))
        << "within " << since.elapsed() << " ms: " << textOf(out);
    EXPECT_EQ(recorder.state(), QProcess::Running);

    ASSERT_TRUE(waitUntil([&] { return records() >= 2; }));
    EXPECT_EQ(stopWith(signal), 0);
    expectWholeAndAlike(session());
    out += recorder.readAllStandardOutput();
    const QString name = QString::fromLatin1(::sigabbrev_np(signal));
    EXPECT_TRUE(QString::fromLocal8Bit(out).contains(
        QStringLiteral("Запис завершено (SIG%1): записано показів: %2").arg(name).arg(records())))
        << textOf(out);
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedBySignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(::sigabbrev_np(info.param)); });

// --for takes every reading due within the span, the one due at its end too.
struct Span {
    const char* name;
    const char* span;
    const char* interval;
    qsizetype readings;
};

void PrintTo(const Span& span, std::ostream* out) {
    *out << span.name;
}

class RecordingForASpan : public VezhaRecordTest, public ::testing::WithParamInterface<Span> {};

TEST_P(RecordingForASpan, holdsTheReadingDueAtItsEnd) {
    const Span& c = GetParam();
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    ASSERT_EQ(run({"--device", sim.devicePath(), "--interval", c.interval, "--for", c.span, base}),
              0)
        << textOf(recorder.readAllStandardError());
    const Session s = session();
    if (c.readings == 0) {
        EXPECT_TRUE(s.dataBytes.isEmpty());
        EXPECT_EQ(s.logLines.size(), 3); // the day header and the headings
    } else {
        expectWholeAndAlike(s);
        EXPECT_EQ(s.data.records.size(), c.readings);
    }
    EXPECT_TRUE(QString::fromLocal8Bit(recorder.readAllStandardOutput())
                    .contains(QStringLiteral("минув заданий час")));
}

const Span spans[] = {
    {"TenSecondsAtOne", "10s", "1s", 10},
    {"FiveSecondsAtTwo", "5s", "2s", 2}, // the span ends between two ticks
    {"ShorterThanTheInterval", "2s", "5s", 0},
};

INSTANTIATE_TEST_SUITE_P(Spans, RecordingForASpan, ::testing::ValuesIn(spans),
                         [](const auto& info) { return std::string(info.param.name); });

// 2^32 ms and 704 ms: a span that an int of milliseconds would wrap round to 0.7 s. The recording
// goes on reading after it, until it is told to stop.
TEST_F(VezhaRecordTest, aSpanLongerThanATimerHoldsGoesOnRecording) {
    PyrometerSimulator sim(VEZHA_SIM_PATH, {"--value", "1000"});
    ASSERT_TRUE(sim.isRunning()) << sim.errorText();
    start({"--device", sim.devicePath(), "--for", "1193h2m48s", base});
    ASSERT_TRUE(
        waitUntil([&] { return records() >= 3 || recorder.state() == QProcess::NotRunning; }));
    EXPECT_EQ(recorder.state(), QProcess::Running)
        << textOf(recorder.readAllStandardOutput()) << textOf(recorder.readAllStandardError());
    EXPECT_EQ(stopWith(SIGTERM), 0);
}

} // namespace
} // namespace vezha
