/*
 * Drives RecordingSession through the SessionRig fixture and checks what lands in the display
 * list, the graph and the two session files. The rig supplies a scripted clock, a decoder whose
 * CurrentTemp is the value read, a ReadingLoop with three timers, and a prompts double that
 * records every question as a kind-prefixed string ("save:", "warning:", "error:", "message:") and
 * answers from queues. A session is set up by the first Data press answering a save dialog. After
 * that, tick() records readings into a .txt log and a .grf data file, both compared byte for byte
 * through cp1251(). Later groups cover opening data files, save-as, and freshness and
 * reconnection, where ReadingTicks reports each poll and reopen by hand.
 */
#include "RecordingSession.h"
#include "Cp1251Bytes.h"

#include "QtPrinters.h"
#include "SerialDevice.h"
#include "SessionFiles.h"
#include "SessionRecorder.h"
#include "SessionRig.h"
#include "ShownReadings.h"

#include "Cp1251Codec.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace vezha;
using namespace std::chrono_literals;

namespace {

// The overwrite question exactly as prompts records it. prompts.count(kOverwrite) tells whether a
// test was asked it at all.
const QString kOverwrite = QStringLiteral(
    "warning:Файл з таким іменем вже існує, якщо продовжити то дані перезапишуться. Продовжити?");
// Asked by clear() before anything is wiped; the queued warning answer decides whether the wipe
// happens.
const QString kClear = QStringLiteral("warning:Ви дійсно бажаєте очистити всі дані?");

// Column headers as the display list shows them. They are spaced differently from the log's own
// pair below, so the two cannot share constants.
const QString H1 = QStringLiteral("  Час             Темп");
const QString H2 = QStringLiteral(" виміру            C");
// Headers the log writes right under its "----- date -----" line, once per session set-up and
// never again after Stop and Data.
const QString LogHeader1 = QStringLiteral("  Час          Темп");
const QString LogHeader2 = QStringLiteral(" виміру         C");

// SessionRig is a protected base, so tests reach session, prompts, clock, loop, display and graph
// by name. Each test gets its own temporary folder, so the file names never collide between tests.
class RecordingSessionTest : public ::testing::Test, protected SessionRig {
protected:
    QTemporaryDir dir;
    // Holds the last caption emitted. It stays empty when none came, which tests use to show that
    // no file was shown.
    QString captionSeen;

    // Connected before any test step, so every caption change, including the first, is caught.
    void SetUp() override {
        QObject::connect(&session, &RecordingSession::graphCaptionChanged,
                         [this](const QString& c) { captionSeen = c; });
    }

    // A path without extension. The session adds ".txt" for the log and ".grf" for the data, so
    // base() + ".txt" is the log.
    QString base(const QString& name = "run") const { return dir.filePath(name); }
    QByteArray log() const { return bytesOf(base() + ".txt"); }
    QByteArray data() const { return bytesOf(base() + ".grf"); }

    // The decoder value is set before start so that the first recorded sample reads it. A failed
    // ASSERT here ends only this helper, not the calling test.
    void startSession(qint32 value = 1000) {
        decoder.CurrentTemp = value;
        ASSERT_TRUE(start(base()));
    }
    // Turns SessionRig's boolean result into a test failure at the point of the write.
    void writeFile(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(SessionRig::writeFile(path, bytes));
    }
};

TEST_F(RecordingSessionTest, freshStartWritesHeadersAndTheFirstSampleOneIntervalLater) {
    startSession();
    // Exactly one question: the save dialog proposing "Дані" plus the day's date. The rig's clock
    // reads 15.12.2026 10:00:00 at start, as the recorded times show.
    EXPECT_EQ(prompts.asked, QStringList{"save:Дані 15.12.2026"});
    EXPECT_EQ(display.lines(), (QStringList{"------- 15.12.2026 -------", H1, H2}));
    // The log gets its day header and column headers at set-up, but the data file stays empty
    // until the first sample.
    EXPECT_EQ(log(), cp1251({"----- 15.12.2026 -----", LogHeader1, LogHeader2}));
    EXPECT_EQ(data(), QByteArray());
    EXPECT_TRUE(loop.Timer1.isActive() && loop.Timer2.isActive() && loop.Timer3.isActive());
    EXPECT_TRUE(session.stopEnabled());
    // Save controls stay off while a timed run goes on; only a press that records at once turns
    // them on.
    EXPECT_FALSE(session.saveControlsEnabled());
    EXPECT_TRUE(session.readingStarted());
    EXPECT_EQ(graph.count(), 0);

    // tick moves the clock one second and fires the record step, so the first timed sample is
    // stamped 10:00:01.
    tick(1000);
    EXPECT_EQ(display.lines().last(), "10:00:01   -   1000");
    EXPECT_EQ(log(),
              cp1251({"----- 15.12.2026 -----", LogHeader1, LogHeader2, "10:00:01   -   1000"}));
    // Each record in the data file is three lines: date, time, value. It has no headers of any
    // kind.
    EXPECT_EQ(data(), cp1251({"15.12.2026", "10:00:01", "1000"}));
    ASSERT_EQ(graph.count(), 1);
    // x is the day number plus the fraction of the day: 46371 + 36001/86400, about 46371.41668.
    EXPECT_DOUBLE_EQ(graph.x(0), 46371 + (10 * 3600 + 1) / 86400.0); // 15.12.2026 is day 46371
    EXPECT_EQ(graph.y(0), 1000);
    EXPECT_EQ(graph.label(0), "10:00:01");
    EXPECT_EQ(graph.colour(0), GraphSeries::SeriesColour);
}

TEST_F(RecordingSessionTest, repeatPressesRecordAtOnceAndEnableSaving) {
    startSession(900);
    session.dataPressed();
    decoder.CurrentTemp = 901;
    session.dataPressed();
    // Five lines: the three header lines and one sample for each press. Both presses are stamped
    // 10:00:00 because the clock did not move.
    EXPECT_EQ(display.count(), 5);
    EXPECT_EQ(data(), cp1251({"15.12.2026", "10:00:00", "900", "15.12.2026", "10:00:00", "901"}));
    EXPECT_TRUE(session.saveControlsEnabled());
    // The second press neither asks for a name again nor writes headers again.
    EXPECT_EQ(prompts.asked.size(), 1); // no second set-up
}

// A reading taken by hand in the second of a timed one is a reading of its own: both are kept,
// the only way two readings share a second.
TEST_F(RecordingSessionTest, aReadingByHandInTheSecondOfATimedOneIsRecordedToo) {
    startSession(900);
    // The timed step is fired directly here, so the clock sits at exactly 10:00:01 when it
    // records.
    clock.advance(std::chrono::seconds(1));
    loop.recordTick(); // Timer3's tick
    // The press comes 300 ms later, still inside 10:00:01.
    clock.advance(std::chrono::milliseconds(300));
    decoder.CurrentTemp = 901;
    session.dataPressed();
    EXPECT_EQ(data(), cp1251({"15.12.2026", "10:00:01", "900", "15.12.2026", "10:00:01", "901"}));
    EXPECT_EQ(display.lines().mid(3), (QStringList{"10:00:01   -   900", "10:00:01   -   901"}));
    EXPECT_EQ(graph.count(), 2);
}

TEST_F(RecordingSessionTest, stopThenDataGoesOnWithTheSameFilesWithoutHeaders) {
    startSession();
    tick(1000);
    session.stopPressed();
    // Stop halts all three timers, polling and reopening as well as recording.
    EXPECT_FALSE(loop.Timer1.isActive() || loop.Timer2.isActive() || loop.Timer3.isActive());
    EXPECT_FALSE(session.stopEnabled());
    EXPECT_TRUE(session.saveControlsEnabled());
    EXPECT_FALSE(session.readingStarted());

    session.dataPressed();
    // Four lines: three headers and the 10:00:01 sample. Data after a Stop resumes the timers
    // without recording at the press.
    EXPECT_EQ(display.count(), 4); // nothing recorded at the press
    EXPECT_FALSE(session.saveControlsEnabled());
    // The timed sample lands at 10:00:02 in the same files, with no header lines repeated.
    tick(1100);
    EXPECT_EQ(log(), cp1251({"----- 15.12.2026 -----", LogHeader1, LogHeader2,
                             "10:00:01   -   1000", "10:00:02   -   1100"}));
    EXPECT_EQ(data(), cp1251({"15.12.2026", "10:00:01", "1000", "15.12.2026", "10:00:02", "1100"}));
}

TEST_F(RecordingSessionTest, aDayChangeAddsOneDayHeaderToListAndLogAndNoneToTheDataFile) {
    // Two seconds before midnight, so the second timed step crosses into the next day.
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 58)));
    startSession();
    tick(1000);     // 23:59:59
    // A 2 s step skips 00:00:00, landing at 00:00:01 on the 16th.
    tick(1001, 2s); // 00:00:01 next day
    tick(1002);     // 00:00:02
    EXPECT_EQ(display.lines().mid(3),
              (QStringList{"23:59:59   -   1000", "------- 16.12.2026 -------",
                           "00:00:01   -   1001", "00:00:02   -   1002"}));
    // The log gets its short day header for the new date, but not the column headers again.
    EXPECT_EQ(log(),
              cp1251({"----- 15.12.2026 -----", LogHeader1, LogHeader2, "23:59:59   -   1000",
                      "----- 16.12.2026 -----", "00:00:01   -   1001", "00:00:02   -   1002"}));
    // The data file needs no header, since every record carries its own date.
    EXPECT_EQ(data(), cp1251({"15.12.2026", "23:59:59", "1000", "16.12.2026", "00:00:01", "1001",
                              "16.12.2026", "00:00:02", "1002"}));
    // The log's date follows the latest day header it wrote.
    EXPECT_EQ(session.recorder().files().logDate(), QDate(2026, 12, 16));
    // The graph goes on to the right across midnight: the new day's readings follow in order.
    ASSERT_EQ(graph.count(), 3);
    EXPECT_EQ(graph.label(0), "23:59:59");
    EXPECT_EQ(graph.label(1), "00:00:01");
    EXPECT_EQ(graph.label(2), "00:00:02");
    // Midnight adds a whole day to x: 46372 + 1/86400 follows 46371 + 86399/86400, so points keep
    // increasing.
    EXPECT_DOUBLE_EQ(graph.x(1), 46372 + 1 / 86400.0);
}

TEST_F(RecordingSessionTest, aReadingAtMidnightTakesDateTimeAndXFromOneClockReading) {
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59, 998)));
    startSession();
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59, 999)));
    // From here each clock read moves 1 ms on. A second read inside recordSample would already
    // fall at 00:00:00.000 on the 16th.
    clock.setStepPerRead(1ms); // a second reading would already be the next day
    session.recordSample();
    EXPECT_EQ(data(), cp1251({"15.12.2026", "23:59:59", "1000"}));
    ASSERT_EQ(graph.count(), 1);
    // 23:59:59.999 gives 46371 + 86399.999/86400, just under 46372, and matches the date written
    // with it.
    EXPECT_GT(graph.x(0), 46371.99);
    EXPECT_LT(graph.x(0), 46372); // the date of the same reading, not the next day's
}

TEST_F(RecordingSessionTest, cancellingTheSaveDialogSetsUpNothingAndStartsNoReading) {
    // A nullopt save answer stands for cancelling the dialog.
    prompts.saveAnswers.enqueue(std::nullopt);
    session.dataPressed();
    EXPECT_TRUE(session.baseName().isEmpty());
    EXPECT_FALSE(loop.Timer3.isActive());
    EXPECT_FALSE(session.stopEnabled());
    EXPECT_FALSE(session.readingStarted());
    EXPECT_EQ(display.count(), 0);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // No stray ".txt" or ".grf" appears in the working folder either, as would happen if an empty
    // base name had been used.
    EXPECT_TRUE(QDir(QDir::currentPath()).entryList({".txt", ".grf"}, QDir::Files).isEmpty());
}

// Marks which of the two session files already exists before set-up.
struct ExistingFiles {
    bool txt;
    bool grf;
};

class OverwriteQuestion : public RecordingSessionTest,
                          public ::testing::WithParamInterface<ExistingFiles> {};

TEST_P(OverwriteQuestion, isAskedWhenEitherSessionFileExists) {
    if (GetParam().txt)
        writeFile(base() + ".txt", "old log\r\n");
    if (GetParam().grf)
        writeFile(base() + ".grf", "old data\r\n");
    prompts.warningAnswers.enqueue(true);
    // Yes to overwriting: the log is rewritten with fresh headers and the old data file is
    // emptied.
    startSession();
    EXPECT_EQ(prompts.count(kOverwrite), 1);
    EXPECT_EQ(log(), cp1251({"----- 15.12.2026 -----", LogHeader1, LogHeader2}));
    EXPECT_EQ(data(), QByteArray());
}

// Three cases, named after the files that pre-exist, e.g. "txtgrf" when both do.
INSTANTIATE_TEST_SUITE_P(RecordingSession, OverwriteQuestion,
                         ::testing::Values(ExistingFiles{true, false}, ExistingFiles{false, true},
                                           ExistingFiles{true, true}),
                         [](const auto& info) {
                             return std::string(info.param.txt ? "txt" : "") +
                                    (info.param.grf ? "grf" : "");
                         });

TEST_F(RecordingSessionTest, overwriteAnsweredNoAsksForAnotherNameWithoutAskingAgain) {
    writeFile(base() + ".txt", "old log\r\n");
    writeFile(base("other") + ".txt", "other log\r\n");
    // The first answer hits an existing log; the second is the replacement name given after No.
    prompts.saveAnswers << base() << base("other");
    prompts.warningAnswers.enqueue(false);
    session.dataPressed();
    // After No, the next save dialog proposes no name at all. other.txt also exists, yet no second
    // overwrite question is asked and its content is replaced.
    EXPECT_EQ(prompts.asked, (QStringList{"save:Дані 15.12.2026", kOverwrite, "save:"}));
    EXPECT_EQ(session.baseName(), base("other"));
    EXPECT_EQ(log(), "old log\r\n");
    EXPECT_EQ(bytesOf(base("other") + ".txt"),
              cp1251({"----- 15.12.2026 -----", LogHeader1, LogHeader2}));
}

TEST_F(RecordingSessionTest, theDialogsOpenWhereTheFolderRuleSaysAndFollowThePersonsChoice) {
    const QString documents = dir.filePath("docs");
    const QString furnace = dir.filePath("furnace");
    ASSERT_TRUE(QDir().mkpath(documents) && QDir().mkpath(furnace));
    // The first dialog of a session opens in the documents folder given here; later ones follow
    // the folder last chosen.
    session.dialogFolder() = DialogFolder(DialogFolder::Rule::DocumentsThenLastUsed, documents);
    writeFile(furnace + "/run.txt", "old log\r\n");
    prompts.saveAnswers << furnace + "/run" << furnace + "/run2";
    // No to overwriting run; the Yes answers the clear question further down, since run2 does not
    // exist and asks nothing.
    prompts.warningAnswers << false << true;
    session.dataPressed();
    ASSERT_EQ(session.baseName(), furnace + "/run2");
    session.stopPressed();
    session.clear();
    prompts.saveAnswers << furnace + "/run3";
    session.dataPressed();
    // Only the save dialogs matter for where they opened, so the warnings are dropped.
    prompts.asked.removeIf([](const QString& q) { return !q.startsWith("save:"); });
    // After No, the dialog opens in the chosen folder with an empty name. After clear, it opens in
    // the same folder with the default name again.
    EXPECT_EQ(prompts.asked, (QStringList{"save:" + documents + "/Дані 15.12.2026",
                                          "save:" + furnace + "/", // after No to overwriting
                                          "save:" + furnace + "/Дані 15.12.2026"}));
}

TEST_F(RecordingSessionTest, overwriteAnsweredNoThenCancelledAbandonsTheSetUp) {
    writeFile(base() + ".txt", "old log\r\n");
    // No to overwriting, then cancelling the second dialog, leaves no session at all.
    prompts.saveAnswers << base() << std::nullopt;
    prompts.warningAnswers.enqueue(false);
    session.dataPressed();
    EXPECT_TRUE(session.baseName().isEmpty());
    EXPECT_FALSE(loop.Timer3.isActive());
    EXPECT_EQ(log(), "old log\r\n");
    EXPECT_FALSE(QFile::exists(base() + ".grf"));
    // Checks that an empty name never reached file creation.
    EXPECT_FALSE(QFile::exists(".txt"));
    EXPECT_FALSE(QFile::exists(".grf"));
}

TEST_F(RecordingSessionTest, aSessionFileThatCannotBeCreatedIsReportedAndNothingStarts) {
    // The parent folder does not exist, so the session files cannot be created.
    prompts.saveAnswers.enqueue(dir.filePath("missing-folder/run"));
    session.dataPressed();
    ASSERT_EQ(prompts.count("error:"), 1);
    // The error names the file that could not be made, here the log.
    EXPECT_TRUE(prompts.asked.last().contains("missing-folder/run.txt")) << prompts.asked.last();
    EXPECT_FALSE(loop.Timer3.isActive());
    // With no base name kept, the next Data press asks for a name again.
    EXPECT_TRUE(session.baseName().isEmpty()); // the next press asks for a name again
}

// A link planted under the name, leading to no file: the session is not set up through it.
TEST_F(RecordingSessionTest, aLinkInPlaceOfASessionFileIsNotFollowedAndNothingStarts) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "QFile::link makes a shortcut here, an ordinary file to the file system";
#endif
    const QString target = dir.filePath("elsewhere");
    // A dangling link sits where the data file would go; its target does not exist.
    ASSERT_TRUE(QFile::link(target, base() + ".grf"));
    prompts.saveAnswers.enqueue(base());
    session.dataPressed();
    ASSERT_EQ(prompts.count("error:"), 1);
    EXPECT_TRUE(prompts.asked.last().contains(".grf")) << prompts.asked.last();
    EXPECT_FALSE(loop.Timer3.isActive());
    // The target was never created, so the link was not followed.
    EXPECT_FALSE(QFile::exists(target));
    // The log made before the failure is removed again, leaving nothing half set up.
    EXPECT_FALSE(QFile::exists(base() + ".txt")); // made by the failed set-up, and taken back
}

// Names that name no file would make hidden ".txt" and ".grf" files where none was meant: the
// set-up says why, and nothing is made or started.
TEST_F(RecordingSessionTest, aNameThatNamesNoFileIsRefusedAndNothingStarts) {
    // The root folder, the temporary folder with a trailing slash, and a name of spaces only. None
    // of these ends in a file name.
    for (const QString& name : {QStringLiteral("/"), dir.path() + "/", QStringLiteral("   ")}) {
        prompts.saveAnswers.enqueue(name);
        session.dataPressed();
        EXPECT_TRUE(prompts.asked.last().startsWith("error:Не вдалося розпочати сесію: "))
            << prompts.asked.last();
        EXPECT_FALSE(loop.Timer3.isActive());
        EXPECT_TRUE(session.baseName().isEmpty());
    }
    EXPECT_EQ(prompts.count("error:"), 3);
    // Hidden entries are counted too, so a hidden ".txt" or ".grf" would fail the test.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(RecordingSessionTest, aFailingRecordStepIsReportedOncePerRunOfFailuresAndResumes) {
    const QString folder = dir.filePath("session");
    ASSERT_TRUE(QDir().mkpath(folder));
    decoder.CurrentTemp = 1000;
    prompts.saveAnswers.enqueue(folder + "/run");
    session.dataPressed();

    // The folder disappears under a running session, so every write from here on fails.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    tick(1001);
    tick(1002);
    tick(1003);
    // Three failing steps raise a single error for that run of failures.
    EXPECT_EQ(prompts.count("error:"), 1);
    EXPECT_TRUE(prompts.asked.last().contains(folder + "/run")) << prompts.asked.last();
    // Six lines: three headers and three samples. The list and graph keep taking readings while
    // the files cannot be written.
    EXPECT_EQ(display.count(), 6); // the list and the graph go on
    EXPECT_EQ(graph.count(), 3);

    ASSERT_TRUE(QDir().mkpath(folder));
    tick(1004);
    EXPECT_EQ(bytesOf(folder + "/run.grf"), cp1251({"15.12.2026", "10:00:04", "1004"}));
    // The files are made afresh once the folder is back. They hold only the new reading, with no
    // day or column headers.
    EXPECT_EQ(bytesOf(folder + "/run.txt"), cp1251({"10:00:04   -   1004"}));

    ASSERT_TRUE(QDir(folder).removeRecursively());
    tick(1005);
    // A failure after a success starts a new run of failures, so it is reported again.
    EXPECT_EQ(prompts.count("error:"), 2); // a new run of failures is reported again
}

TEST_F(RecordingSessionTest, aReadingRecordedWhileTheClearQuestionIsOpenIsHarmless) {
    startSession();
    // whileOpen runs while the clear question is open, so a timed reading is recorded in the
    // middle of clear().
    prompts.whileOpen = [this] { tick(1234); };
    prompts.warningAnswers.enqueue(true);
    session.clear();
    // That reading reached the data file; answering Yes then empties the list and graph as usual.
    EXPECT_EQ(data(), cp1251({"15.12.2026", "10:00:01", "1234"}));
    EXPECT_EQ(display.count(), 0);
    EXPECT_EQ(graph.count(), 0);
    EXPECT_TRUE(session.baseName().isEmpty());
}

TEST_F(RecordingSessionTest, clearAnsweredNoChangesNothingAndYesReturnsToIdle) {
    startSession();
    tick(1000);
    prompts.warningAnswers.enqueue(false);
    // No keeps the name, the running timer and the four listed lines.
    session.clear();
    EXPECT_EQ(prompts.asked.last(), kClear);
    EXPECT_EQ(session.baseName(), base());
    EXPECT_TRUE(loop.Timer3.isActive());
    EXPECT_EQ(display.count(), 4);

    bool cleared = false;
    QObject::connect(&session, &RecordingSession::temperatureCleared, [&] { cleared = true; });
    // A day passes before the Yes, to show the caption after clearing takes the clock's current
    // date.
    clock.advance(24h);
    prompts.warningAnswers.enqueue(true);
    session.clear();
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(session.baseName().isEmpty());
    EXPECT_FALSE(loop.Timer1.isActive() || loop.Timer2.isActive() || loop.Timer3.isActive());
    EXPECT_FALSE(session.saveControlsEnabled());
    EXPECT_FALSE(session.stopEnabled());
    EXPECT_EQ(display.count(), 0);
    EXPECT_EQ(graph.count(), 0);
    EXPECT_EQ(captionSeen, "16.12.2026");
    // The files are left on disk with their four lines: day header, two column headers and one
    // sample.
    EXPECT_EQ(log().count("\r\n"), 4); // the files stay on disk

    prompts.saveAnswers.enqueue(base("next"));
    session.dataPressed(); // a new set-up
    EXPECT_EQ(session.baseName(), base("next"));
}

TEST_F(RecordingSessionTest, portClickStopsOnlyWhileRecording) {
    // With nothing recording, a port click leaves the save controls as they were.
    session.portClicked(QStringLiteral("COM2"));
    EXPECT_FALSE(session.saveControlsEnabled()); // nothing ran
    startSession();
    // Choosing another port while recording stops the run as Stop would, enabling saving.
    session.portClicked(QStringLiteral("COM3"));
    EXPECT_FALSE(loop.Timer3.isActive());
    EXPECT_TRUE(session.saveControlsEnabled());
    EXPECT_FALSE(session.stopEnabled());
}

TEST_F(RecordingSessionTest, clickingTheCheckedPortKeepsReading) {
    startSession();
    // Clicking the port that is already checked does not stop reading.
    session.portClicked(QStringLiteral("COM1")); // checked at start
    EXPECT_TRUE(loop.Timer3.isActive());
    session.stopPressed();
    // The port chosen while stopped becomes the checked one for the next run.
    session.portClicked(QStringLiteral("COM4"));
    session.dataPressed();
    session.portClicked(QStringLiteral("COM4")); // the new choice, clicked again
    EXPECT_TRUE(loop.Timer3.isActive());
    EXPECT_TRUE(session.stopEnabled());
}

TEST_F(RecordingSessionTest, aPortFailureSwitchesReadingOffAndLeavesTheButtons) {
    startSession();
    session.dataPressed(); // save controls on
    // The first open of a run fails: all timers stop, yet Stop and the save controls stay enabled.
    loop.reopenFinished(OpenFailure{"/dev/pyrometer", "No such file or directory"}); // first open
    EXPECT_FALSE(loop.Timer1.isActive() || loop.Timer2.isActive() || loop.Timer3.isActive());
    EXPECT_FALSE(session.readingStarted());
    EXPECT_TRUE(session.stopEnabled());
    EXPECT_TRUE(session.saveControlsEnabled());
    session.dataPressed(); // starts again with the same files, records nothing at the press
    // Still four lines: three headers and the sample from the earlier press. Restarting records
    // nothing at the press.
    EXPECT_EQ(display.count(), 4);
}

struct IntervalCase {
    int seconds;
    const char* label;
};

class IntervalLabel : public RecordingSessionTest,
                      public ::testing::WithParamInterface<IntervalCase> {};

// setInterval returns the label to show, and Timer3 takes the interval in milliseconds.
TEST_P(IntervalLabel, showsSecondsOrMinutesAndSeconds) {
    EXPECT_EQ(session.setInterval(GetParam().seconds), QString::fromUtf8(GetParam().label));
    EXPECT_EQ(loop.Timer3.interval(), GetParam().seconds * 1000);
}

// Below a minute only seconds are shown; from 60 up, minutes and seconds, e.g. 90 gives "1 хв 30
// c" and 3000 gives "50 хв 0 c".
INSTANTIATE_TEST_SUITE_P(RecordingSession, IntervalLabel,
                         ::testing::Values(IntervalCase{1, "1 c"}, IntervalCase{59, "59 c"},
                                           IntervalCase{60, "1 хв 0 c"},
                                           IntervalCase{90, "1 хв 30 c"},
                                           IntervalCase{3000, "50 хв 0 c"}),
                         [](const auto& info) { return std::to_string(info.param.seconds); });

// --- opening a data file ---------------------------------------------------

TEST_F(RecordingSessionTest, openingTwoRecordsOfOneDayShowsHeadersSamplesAndBluePoints) {
    // The value is stored as "0042" and shown as 42.
    writeFile(base("old.grf"),
              cp1251({"14.12.2026", "09:30:00", "0042", "14.12.2026", "09:31:00", "1500"}));
    // Stale content that opening a file must replace.
    display.append("stale");
    readings.append(ShownReadings::at(0.5, 1));
    prompts.openAnswers.enqueue(base("old.grf"));
    session.openDataFile();
    EXPECT_EQ(prompts.count("error:"), 0) << prompts.asked.join('\n').toStdString();
    // The opened file is shown under its own date header, closed by a line of 31 dashes.
    EXPECT_EQ(display.lines(),
              (QStringList{"------- 14.12.2026 -------", H1, H2, "09:30:00   -   42",
                           "09:31:00   -   1500", QString(31, '-')}));
    EXPECT_EQ(captionSeen, "14.12.2026");
    ASSERT_EQ(graph.count(), 2);
    EXPECT_EQ(graph.colour(0), GraphSeries::Blue);
    // Points from a file carry the date in their label, unlike points recorded now, and are drawn
    // blue.
    EXPECT_EQ(graph.label(0), "14.12.2026 09:30:00");
    // 09:30 is 9.5 hours, so x = 46370 + 9.5/24.
    EXPECT_DOUBLE_EQ(graph.x(0), 46370 + 9.5 / 24); // 14.12.2026 is day 46370 after 30.12.1899
    EXPECT_EQ(graph.y(0), 42);
}

// A session that ended before its first reading leaves an empty data file: it opens, empty.
TEST_F(RecordingSessionTest, anEmptyDataFileOpensAsASessionWithoutReadings) {
    writeFile(base("empty.grf"), {});
    display.append("stale");
    readings.append(ShownReadings::at(0.5, 1));
    prompts.openAnswers.enqueue(base("empty.grf"));
    session.openDataFile();
    EXPECT_EQ(prompts.count("error:"), 0) << prompts.asked.join('\n').toStdString();
    // Only the closing dash line remains; the stale line is gone.
    EXPECT_EQ(display.lines(), QStringList{QString(31, '-')});
    EXPECT_EQ(graph.count(), 0);
}

TEST_F(RecordingSessionTest, readingsRecordedAfterOpeningAFileFollowItsPoints) {
    writeFile(base("old.grf"),
              cp1251({"14.12.2026", "09:30:00", "1000", "15.12.2026", "09:59:00", "1001"}));
    startSession();
    prompts.openAnswers.enqueue(base("old.grf"));
    session.openDataFile();
    // The new reading is appended after the file's points, in the series colour, with a time-only
    // label.
    tick(1500); // 15.12.2026 10:00:01
    ASSERT_EQ(graph.count(), 3);
    EXPECT_EQ(graph.label(0), "14.12.2026 09:30:00");
    EXPECT_EQ(graph.label(1), "15.12.2026 09:59:00");
    EXPECT_EQ(graph.label(2), "10:00:01");
    EXPECT_EQ(graph.colour(2), GraphSeries::SeriesColour);
}

TEST_F(RecordingSessionTest, cancellingTheOpenDialogChangesNothing) {
    display.append("kept");
    readings.append(ShownReadings::at(0.5, 1));
    // No open answer is queued, so the dialog counts as cancelled.
    session.openDataFile();
    // The reading at day fraction 0.5 shows as 12:00:00, and the existing content is kept.
    EXPECT_EQ(display.lines(), (QStringList{"kept", "12:00:00   -   1"}));
    EXPECT_EQ(graph.count(), 1);
    EXPECT_TRUE(captionSeen.isEmpty());
}

TEST_F(RecordingSessionTest, aBadFileIsReportedWithItsLineInTheBoxAndTheRecordsBeforeShown) {
    // The fifth line, "25:00", is the bad time; lines are counted from 1.
    writeFile(base("bad.grf"), cp1251({"14.12.2026", "10:00:00", "1", "14.12.2026", "25:00", "2"}));
    prompts.openAnswers.enqueue(base("bad.grf"));
    session.openDataFile();
    ASSERT_EQ(prompts.count("error:"), 1);
    EXPECT_EQ(prompts.asked.last(), QStringLiteral("error:Не вдалося прочитати файл даних «%1»\n"
                                                   "Рядок 5: «25:00» — неправильний час")
                                        .arg(base("bad.grf")));
    // Records before the bad line are still shown, with the caption set from their date.
    EXPECT_EQ(captionSeen, "14.12.2026");
    EXPECT_EQ(display.lines().mid(3), QStringList{"10:00:00   -   1"});
    EXPECT_EQ(graph.count(), 1);
}

// A large file is read on another thread while reading goes on; what is recorded meanwhile comes
// after the file, as it would have if the file had opened at once.
TEST_F(RecordingSessionTest, readingsRecordedWhileAFileOpensFollowIt) {
    writeFile(base("old.grf"),
              cp1251({"14.12.2026", "09:30:00", "1000", "14.12.2026", "09:31:00", "1001"}));
    // Lowered so that even this two-record file is opened in the background.
    session.openInBackgroundFrom = 1;
    startSession();
    // This reading is shown before the open; the opened file then replaces the list, so it does
    // not reappear.
    tick(1500); // 10:00:01, before the open
    prompts.openAnswers.enqueue(base("old.grf"));
    session.openDataFile();
    ASSERT_TRUE(session.isOpening());
    tick(1501); // 10:00:02, while it opens
    ASSERT_TRUE(waitForOpening());
    EXPECT_EQ(prompts.count("error:"), 0);
    EXPECT_EQ(display.lines(),
              (QStringList{"------- 14.12.2026 -------", H1, H2, "09:30:00   -   1000",
                           "09:31:00   -   1001", QString(31, '-'), "10:00:02   -   1501"}));
    EXPECT_EQ(captionSeen, "14.12.2026");
    ASSERT_EQ(graph.count(), 3);
    EXPECT_EQ(graph.label(2), "10:00:02");
    tick(1502);
    EXPECT_EQ(display.lines().last(), "10:00:03   -   1502");
    // The data file keeps being written the whole time.
    EXPECT_TRUE(data().endsWith(cp1251({"15.12.2026", "10:00:03", "1502"})));
}

TEST_F(RecordingSessionTest, cancellingAnOpenLeavesWhatWasShown) {
    writeFile(base("old.grf"), cp1251({"14.12.2026", "09:30:00", "1000"}));
    session.openInBackgroundFrom = 1;
    display.append("kept");
    readings.append(ShownReadings::at(0.5, 1));
    int progressEnded = 0;
    // A negative percent marks the end of a shown progress; the test counts those.
    QObject::connect(&session, &RecordingSession::openingProgress,
                     [&](int percent) { progressEnded += percent < 0; });
    prompts.openAnswers.enqueue(base("old.grf"));
    session.openDataFile();
    session.cancelOpening();
    EXPECT_FALSE(session.isOpening());
    // Gives any late result from the background read a chance to arrive, so the check below would
    // catch it.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(display.lines(), (QStringList{"kept", "12:00:00   -   1"}));
    EXPECT_EQ(graph.count(), 1);
    EXPECT_TRUE(captionSeen.isEmpty());
    EXPECT_EQ(prompts.count("error:"), 0);
    EXPECT_EQ(progressEnded, 0); // nothing was shown, so nothing is taken back
}

TEST_F(RecordingSessionTest, aFileThatCannotBeReadIsReportedAndLeavesListAndGraphEmpty) {
    display.append("stale");
    readings.append(ShownReadings::at(0.5, 1));
    prompts.openAnswers.enqueue(base("missing.grf"));
    session.openDataFile();
    ASSERT_EQ(prompts.count("error:"), 1);
    // The error shows the path in native separators.
    EXPECT_TRUE(
        prompts.asked.last().startsWith(QStringLiteral("error:Не вдалося прочитати файл «%1»: ")
                                            .arg(QDir::toNativeSeparators(base("missing.grf")))))
        << prompts.asked.last();
    // Unlike a cancelled open, a failed read clears the stale list and graph.
    EXPECT_TRUE(display.lines().isEmpty());
    EXPECT_EQ(graph.count(), 0);
    EXPECT_TRUE(captionSeen.isEmpty());
}

// --- save-as -----------------------------------------------------------------

TEST_F(RecordingSessionTest, saveAsWritesTheDisplayListAndKeepsTheSessionName) {
    startSession();
    tick(1000);
    prompts.saveAnswers.enqueue(base("saved"));
    session.saveAs();
    // The save dialog proposes the session's own base name.
    EXPECT_EQ(prompts.asked.last(), "save:" + base()); // the session's name proposed
    // The list is saved under the chosen name plus " .txt"; the space keeps it apart from a
    // session log of the same base name.
    EXPECT_EQ(bytesOf(base("saved") + " .txt"), cp1251(display.lines()));
    EXPECT_EQ(session.baseName(), base());
    EXPECT_EQ(log().count("\r\n"), 4); // the session's own log untouched
}

TEST_F(RecordingSessionTest, saveAsWithTheSessionsOwnNameAsksOnlyWhenTheSavedListExists) {
    startSession();
    prompts.saveAnswers.enqueue(base());
    // Only the " .txt" file is checked for existing. The session's own files do not prompt the
    // question.
    session.saveAs(); // run.txt and run.grf exist, "run .txt" does not
    EXPECT_EQ(prompts.count(kOverwrite), 0);
    EXPECT_EQ(bytesOf(base() + " .txt"), cp1251(display.lines()));
    EXPECT_EQ(log(), cp1251({"----- 15.12.2026 -----", LogHeader1, LogHeader2}));

    // Queued: the same name again, then a cancel after the No.
    prompts.saveAnswers << base() << std::nullopt;
    prompts.warningAnswers.enqueue(false);
    tick(1000);
    session.saveAs(); // now it exists: asked; No, then cancel writes nothing
    EXPECT_EQ(prompts.count(kOverwrite), 1);
    // Still the three lines from the first save; the No and cancel wrote nothing.
    EXPECT_EQ(bytesOf(base() + " .txt").count("\r\n"), 3);
}

TEST_F(RecordingSessionTest, aFailedSaveAsIsReportedAndKeepsTheSessionName) {
    startSession();
    prompts.saveAnswers.enqueue(dir.filePath("missing-folder/list"));
    session.saveAs();
    ASSERT_EQ(prompts.count("error:"), 1);
    // The failing name shows the " .txt" form that was tried.
    EXPECT_TRUE(prompts.asked.last().contains("missing-folder/list .txt")) << prompts.asked.last();
    EXPECT_EQ(session.baseName(), base());
}

// The window reports its ticks: a poll every 15 ms, a reopen every 100 ms. Here each report moves
// the clock on by hand.
class ReadingTicks : public RecordingSessionTest {
protected:
    std::vector<bool> freshness;
    // One entry per change, so both order and repeats are checked.
    std::vector<bool> connection; // true: lost
    int skips = 0;

    void SetUp() override {
        RecordingSessionTest::SetUp();
        QObject::connect(&loop, &ReadingLoop::freshnessChanged,
                         [this](bool fresh) { freshness.push_back(fresh); });
        QObject::connect(&loop, &ReadingLoop::connectionChanged,
                         [this](bool lost) { connection.push_back(lost); });
        QObject::connect(&loop, &ReadingLoop::readingSkipped, [this] { ++skips; });
    }
    void poll(bool newFrame, std::chrono::milliseconds after = 15ms) {
        clock.advance(after);
        // Reports a poll after moving the clock on; newFrame says whether a fresh frame was read.
        loop.pollFinished(newFrame);
    }
    void opened() { loop.reopenFinished(std::nullopt); }
    void failed() {
        loop.reopenFinished(OpenFailure{"/dev/pyrometer", "No such file or directory"});
    }
    // Boxes open once the tick that asked for them has returned.
    int boxes() {
        QCoreApplication::processEvents();
        return prompts.count("message:");
    }
    // Display lines less the three header lines. The count is negative before any set-up.
    int samples() const { return int(display.count()) - 3; }
};

TEST_F(ReadingTicks, staleValuesAreRecordedNowhereAndTheFirstSkipOfARunIsReported) {
    // The decoder holds 0 at start, and the value changes only once a frame is polled.
    startSession(0);
    opened();
    decoder.CurrentTemp = 1000;
    poll(true);
    tick(1000); // fresh: recorded
    ASSERT_EQ(samples(), 1);

    // Frames stop; the poll goes on decoding the old byte.
    poll(false, 999ms);
    EXPECT_TRUE(freshness.empty());
    poll(false, 1ms);
    EXPECT_EQ(freshness, std::vector<bool>{false});
    // Two timed steps and one manual press all meet a stale value. Only the first skip is
    // signalled, while all three are counted in a row.
    tick(1000);            // a timed step
    session.dataPressed(); // a manual one
    tick(1000);
    EXPECT_EQ(samples(), 1);
    EXPECT_EQ(graph.count(), 1);
    EXPECT_EQ(data(), cp1251({"15.12.2026", "10:00:01", "1000"}));
    EXPECT_EQ(log().count("\r\n"), 4);
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(loop.skippedInARow(), 3);

    poll(true);
    EXPECT_EQ(freshness, (std::vector<bool>{false, true}));
    tick(1001);
    // The fresh frame at 4.030 s lets the next step record at 5.030 s, shown as 10:00:05.
    EXPECT_EQ(display.lines().last(), "10:00:05   -   1001");
    EXPECT_EQ(data(), cp1251({"15.12.2026", "10:00:01", "1000", "15.12.2026", "10:00:05", "1001"}));
    // The last frame was 1.9 s ago, under the 2 s limit, so this reading is recorded.
    tick(1002, 900ms); // no frame since, but the last came less than two seconds ago
    EXPECT_EQ(samples(), 3);
    EXPECT_EQ(skips, 1);
}

TEST_F(ReadingTicks, aValueReadBeforeThisRunIsNotRecordedUntilAFrameComes) {
    decoder.CurrentTemp = 1234; // left from an earlier run
    startSession(1234);
    // A poll with no frame: the value left from before is not taken as fresh.
    poll(false);
    tick(1234);
    EXPECT_EQ(samples(), 0);
    // No stale signal either: the device is still within its time to answer.
    EXPECT_TRUE(freshness.empty()); // the device still has its time to answer
    poll(true);
    tick(1234);
    EXPECT_EQ(samples(), 1);
}

// A value read before a Stop, on another port or in another session is not the current one:
// nothing is recorded until the device read now delivers a frame.
enum class FreshStart { StopThenData, AnotherPortWhileReading, ANewSession };

// Parameterised over the three ways a run can start again.
class AValueReadBefore : public ReadingTicks, public ::testing::WithParamInterface<FreshStart> {};

TEST_P(AValueReadBefore, isNotRecordedAfterIt) {
    startSession(1000);
    opened();
    poll(true);
    tick(1000);
    ASSERT_EQ(graph.count(), 1);
    switch (GetParam()) {
    case FreshStart::StopThenData:
        session.stopPressed();
        break;
    case FreshStart::AnotherPortWhileReading:
        session.portClicked("COM3"); // stops reading
        break;
    case FreshStart::ANewSession:
        prompts.warningAnswers.enqueue(true); // clear
        session.clear();
        prompts.saveAnswers.enqueue(base("second"));
        break;
    }
    session.dataPressed();
    opened();
    // After the restart no frame comes, so neither of the two timed steps records.
    poll(false, 100ms);
    tick(1000, 100ms);
    tick(1000, 500ms);
    // A new session has cleared the graph; the other cases keep the earlier point.
    EXPECT_EQ(graph.count(), GetParam() == FreshStart::ANewSession ? 0 : 1);
    poll(true);
    tick(1000);
    EXPECT_EQ(graph.count(), GetParam() == FreshStart::ANewSession ? 1 : 2);
}

std::string freshStartName(const ::testing::TestParamInfo<FreshStart>& info) {
    // Indexed by the enum's value, so the names must stay in the enum's order.
    constexpr const char* names[] = {"stopThenData", "anotherPortWhileReading", "aNewSession"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Cases, AValueReadBefore,
                         ::testing::Values(FreshStart::StopThenData,
                                           FreshStart::AnotherPortWhileReading,
                                           FreshStart::ANewSession),
                         freshStartName);

TEST_F(ReadingTicks, aPortThatWorkedAndFailsIsWaitedForAndReadingResumesIntoTheSameFiles) {
    startSession(1000);
    opened();
    poll(true);
    tick(1000);

    // The port worked before, so a failure now is an outage: timers keep running and reopening
    // slows to every 250 ms.
    failed();
    EXPECT_EQ(connection, std::vector<bool>{true});
    EXPECT_TRUE(session.connectionLost());
    EXPECT_TRUE(loop.Timer1.isActive() && loop.Timer2.isActive() && loop.Timer3.isActive());
    EXPECT_TRUE(session.readingStarted());
    EXPECT_EQ(loop.Timer2.intervalAsDuration(), 250ms);
    // The box is not shown from inside the tick; boxes() lets it open.
    EXPECT_EQ(prompts.count("message:"), 0); // not from within the tick
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(prompts.asked.last(), "message:Помилка відкриття порту COM1");
    EXPECT_TRUE(prompts.errorDetails.last().contains("/dev/pyrometer"));
    EXPECT_EQ(freshness, std::vector<bool>{false}); // the last value is old at once

    tick(1000); // inside the outage: nothing
    // Repeated failures stretch the reopen interval to 1000 ms without raising more boxes.
    for (int i = 0; i < 5; ++i)
        failed();
    EXPECT_EQ(loop.Timer2.intervalAsDuration(), 1000ms);
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(samples(), 1);

    opened();
    EXPECT_EQ(connection, (std::vector<bool>{true, false}));
    // A successful reopen marks the link back and returns reopening to every 100 ms.
    EXPECT_EQ(loop.Timer2.intervalAsDuration(), 100ms);
    poll(true);
    tick(1100);
    // Reading resumes into the same files, without any header.
    EXPECT_EQ(data(), cp1251({"15.12.2026", "10:00:01", "1000", "15.12.2026", "10:00:03", "1100"}));
    EXPECT_EQ(log(), cp1251({"----- 15.12.2026 -----", LogHeader1, LogHeader2,
                             "10:00:01   -   1000", "10:00:03   -   1100"}));

    failed(); // worked again, failed again: a second box
    EXPECT_EQ(boxes(), 2);

    // Stopped during the outage, a new run starts from a port not yet tried.
    session.stopPressed();
    session.dataPressed();
    // Stop and Data during the outage reset the connection state, so a new run starts as untried.
    EXPECT_EQ(connection, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(session.connectionLost());
}

// Where a failing port still ends reading: the first open of a run (most likely the wrong port),
// and anywhere while reconnecting is switched off.
struct StoppingFailure {
    const char* name;
    bool reconnect;
    bool openedBefore;
};

class PortFailureThatStops : public ReadingTicks,
                             public ::testing::WithParamInterface<StoppingFailure> {};

TEST_P(PortFailureThatStops, switchesReadingOffWithTheBox) {
    session.setReconnectEnabled(GetParam().reconnect);
    startSession();
    if (GetParam().openedBefore) {
        // A run in which the port worked, then Stop: the next run starts afresh.
        opened();
        session.stopPressed();
        session.dataPressed();
        // With reconnecting off, the port opens once in the new run, so the failure below is not a
        // first open.
        if (!GetParam().reconnect)
            opened();
    }
    failed();
    EXPECT_FALSE(loop.Timer1.isActive() || loop.Timer2.isActive() || loop.Timer3.isActive());
    EXPECT_FALSE(session.readingStarted());
    EXPECT_TRUE(session.stopEnabled());
    // No lost-connection signal: this failure stops reading instead of waiting for the port.
    EXPECT_TRUE(connection.empty());
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(prompts.asked.last(), "message:Помилка відкриття порту COM1");
}

// Test names come from the name field of each case.
INSTANTIATE_TEST_SUITE_P(Cases, PortFailureThatStops,
                         ::testing::Values(StoppingFailure{"firstOpen", true, false},
                                           StoppingFailure{"firstOpenAfterStopAndData", true, true},
                                           StoppingFailure{"reconnectingSwitchedOff", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
