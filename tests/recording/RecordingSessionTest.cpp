#include "recording/RecordingSession.h"

#include "FakeClock.h"
#include "QtPrinters.h"
#include "ScriptedPrompts.h"
#include "acquisition/FrameDecoder.h"
#include "recording/DateSeparatorRule.h"
#include "recording/DisplayList.h"
#include "recording/GraphSeries.h"
#include "recording/ReadingTimers.h"
#include "recording/TextFormats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <gtest/gtest.h>

using namespace vezha;
using namespace std::chrono_literals;

namespace {

const QString kOverwrite = QStringLiteral(
    "warning:Файл з таким іменем вже існує, якщо продовжити то дані перезапишуться. Продовжити?");
const QString kClear = QStringLiteral("warning:Ви дійсно бажаете очистити всі дані?");

// Expected file content, encoded independently of the code under test.
QByteArray cp1251(const QStringList& lines) {
    QByteArray out;
    for (const auto& l : lines)
        out += QTextCodec::codecForName("Windows-1251")->fromUnicode(l) + "\r\n";
    return out;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QString H1 = QStringLiteral("  Час             Темп");
const QString H2 = QStringLiteral(" виміру            C");
const QString L1 = QStringLiteral("  Час          Темп");
const QString L2 = QStringLiteral(" виміру         C");

class RecordingSessionTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0))};
    ScriptedPrompts prompts;
    DateSeparatorRule rule;
    TextFormats formats{LocaleFormats{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule};
    FrameDecoder decoder;
    ReadingTimers timers;
    DisplayList display;
    GraphSeries graph;
    RecordingSession session{{formats, rule, decoder, clock, prompts, timers, display, graph}};
    QString captionSeen;

    void SetUp() override {
        QObject::connect(&session, &RecordingSession::graphCaptionChanged,
                         [this](const QString& c) { captionSeen = c; });
    }

    QString base(const QString& name = "run") const { return dir.filePath(name); }
    QByteArray log() const { return bytesOf(base() + ".txt"); }
    QByteArray data() const { return bytesOf(base() + ".grf"); }

    void startSession(qint32 value = 1000) {
        decoder.CurrentTemp = value;
        prompts.saveAnswers.enqueue(base());
        session.dataPressed();
        ASSERT_EQ(session.baseName(), base());
    }
    void tick(qint32 value, std::chrono::milliseconds after = 1s) {
        clock.advance(after);
        decoder.CurrentTemp = value;
        session.recordSample();
    }
    void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(RecordingSessionTest, freshStartWritesHeadersAndTheFirstSampleOneIntervalLater) {
    startSession();
    EXPECT_EQ(prompts.asked, QStringList{"save:Дані 15.12.2026"});
    EXPECT_EQ(display.lines(), (QStringList{"------- 15.12.2026 -------", H1, H2}));
    EXPECT_EQ(log(), cp1251({"----- 15.12.2026 -----", L1, L2}));
    EXPECT_EQ(data(), QByteArray());
    EXPECT_TRUE(timers.Timer1.isActive() && timers.Timer2.isActive() && timers.Timer3.isActive());
    EXPECT_TRUE(session.stopEnabled());
    EXPECT_FALSE(session.saveControlsEnabled());
    EXPECT_TRUE(session.readingStarted());
    EXPECT_EQ(graph.count(), 0);

    tick(1000);
    EXPECT_EQ(display.lines().last(), "10:00:01   -   1000");
    EXPECT_EQ(log(), cp1251({"----- 15.12.2026 -----", L1, L2, "10:00:01   -   1000"}));
    EXPECT_EQ(data(), cp1251({"15.12.2026", "10:00:01", "1000"}));
    ASSERT_EQ(graph.count(), 1);
    const GraphPoint& p = graph.points()[0];
    EXPECT_DOUBLE_EQ(p.x, 46371 + (10 * 3600 + 1) / 86400.0); // 15.12.2026 is day 46371
    EXPECT_EQ(p.y, 1000);
    EXPECT_EQ(p.label, "10:00:01");
    EXPECT_EQ(p.colour, GraphPoint::SeriesColour);
}

TEST_F(RecordingSessionTest, repeatPressesRecordAtOnceAndEnableSaving) {
    startSession(900);
    session.dataPressed();
    decoder.CurrentTemp = 901;
    session.dataPressed();
    EXPECT_EQ(display.count(), 5);
    EXPECT_EQ(data(), cp1251({"15.12.2026", "10:00:00", "900", "15.12.2026", "10:00:00", "901"}));
    EXPECT_TRUE(session.saveControlsEnabled());
    EXPECT_EQ(prompts.asked.size(), 1); // no second set-up
}

TEST_F(RecordingSessionTest, stopThenDataGoesOnWithTheSameFilesWithoutHeaders) {
    startSession();
    tick(1000);
    session.stopPressed();
    EXPECT_FALSE(timers.Timer1.isActive() || timers.Timer2.isActive() || timers.Timer3.isActive());
    EXPECT_FALSE(session.stopEnabled());
    EXPECT_TRUE(session.saveControlsEnabled());
    EXPECT_FALSE(session.readingStarted());

    session.dataPressed();
    EXPECT_EQ(display.count(), 4); // nothing recorded at the press
    EXPECT_FALSE(session.saveControlsEnabled());
    tick(1100);
    EXPECT_EQ(log(), cp1251({"----- 15.12.2026 -----", L1, L2, "10:00:01   -   1000",
                             "10:00:02   -   1100"}));
    EXPECT_EQ(data(), cp1251({"15.12.2026", "10:00:01", "1000", "15.12.2026", "10:00:02", "1100"}));
}

TEST_F(RecordingSessionTest, aDayChangeAddsOneDayHeaderToListAndLogAndNoneToTheDataFile) {
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 58)));
    startSession();
    tick(1000);     // 23:59:59
    tick(1001, 2s); // 00:00:01 next day
    tick(1002);     // 00:00:02
    EXPECT_EQ(display.lines().mid(3),
              (QStringList{"23:59:59   -   1000", "------- 16.12.2026 -------",
                           "00:00:01   -   1001", "00:00:02   -   1002"}));
    EXPECT_EQ(log(),
              cp1251({"----- 15.12.2026 -----", L1, L2, "23:59:59   -   1000",
                      "----- 16.12.2026 -----", "00:00:01   -   1001", "00:00:02   -   1002"}));
    EXPECT_EQ(data(), cp1251({"15.12.2026", "23:59:59", "1000", "16.12.2026", "00:00:01", "1001",
                              "16.12.2026", "00:00:02", "1002"}));
    EXPECT_EQ(session.sessionDate(), QDate(2026, 12, 16));
    // The graph goes on to the right across midnight: the new day's readings follow in order.
    ASSERT_EQ(graph.count(), 3);
    EXPECT_EQ(graph.points()[0].label, "23:59:59");
    EXPECT_EQ(graph.points()[1].label, "00:00:01");
    EXPECT_EQ(graph.points()[2].label, "00:00:02");
    EXPECT_DOUBLE_EQ(graph.points()[1].x, 46372 + 1 / 86400.0);
}

TEST_F(RecordingSessionTest, aReadingAtMidnightTakesDateTimeAndXFromOneClockReading) {
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59, 998)));
    startSession();
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59, 999)));
    clock.setStepPerRead(1ms); // a second reading would already be the next day
    session.recordSample();
    EXPECT_EQ(data(), cp1251({"15.12.2026", "23:59:59", "1000"}));
    ASSERT_EQ(graph.count(), 1);
    EXPECT_GT(graph.points()[0].x, 46371.99);
    EXPECT_LT(graph.points()[0].x, 46372); // the date of the same reading, not the next day's
}

TEST_F(RecordingSessionTest, cancellingTheSaveDialogSetsUpNothingAndStartsNoReading) {
    prompts.saveAnswers.enqueue(std::nullopt);
    session.dataPressed();
    EXPECT_TRUE(session.baseName().isEmpty());
    EXPECT_FALSE(timers.Timer3.isActive());
    EXPECT_FALSE(session.stopEnabled());
    EXPECT_FALSE(session.readingStarted());
    EXPECT_EQ(display.count(), 0);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(QDir(QDir::currentPath()).entryList({".txt", ".grf"}, QDir::Files).isEmpty());
}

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
    startSession();
    EXPECT_EQ(prompts.count(kOverwrite), 1);
    EXPECT_EQ(log(), cp1251({"----- 15.12.2026 -----", L1, L2}));
    EXPECT_EQ(data(), QByteArray());
}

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
    prompts.saveAnswers << base() << base("other");
    prompts.warningAnswers.enqueue(false);
    session.dataPressed();
    EXPECT_EQ(prompts.asked, (QStringList{"save:Дані 15.12.2026", kOverwrite, "save:"}));
    EXPECT_EQ(session.baseName(), base("other"));
    EXPECT_EQ(log(), "old log\r\n");
    EXPECT_EQ(bytesOf(base("other") + ".txt"), cp1251({"----- 15.12.2026 -----", L1, L2}));
}

TEST_F(RecordingSessionTest, overwriteAnsweredNoThenCancelledAbandonsTheSetUp) {
    writeFile(base() + ".txt", "old log\r\n");
    prompts.saveAnswers << base() << std::nullopt;
    prompts.warningAnswers.enqueue(false);
    session.dataPressed();
    EXPECT_TRUE(session.baseName().isEmpty());
    EXPECT_FALSE(timers.Timer3.isActive());
    EXPECT_EQ(log(), "old log\r\n");
    EXPECT_FALSE(QFile::exists(base() + ".grf"));
    EXPECT_FALSE(QFile::exists(".txt"));
    EXPECT_FALSE(QFile::exists(".grf"));
}

TEST_F(RecordingSessionTest, aSessionFileThatCannotBeCreatedIsReportedAndNothingStarts) {
    prompts.saveAnswers.enqueue(dir.filePath("missing-folder/run"));
    session.dataPressed();
    ASSERT_EQ(prompts.count("error:"), 1);
    EXPECT_TRUE(prompts.asked.last().contains("missing-folder/run.txt")) << prompts.asked.last();
    EXPECT_FALSE(timers.Timer3.isActive());
    EXPECT_TRUE(session.baseName().isEmpty()); // the next press asks for a name again
}

TEST_F(RecordingSessionTest, aFailingRecordStepIsReportedOncePerRunOfFailuresAndResumes) {
    const QString folder = dir.filePath("session");
    ASSERT_TRUE(QDir().mkpath(folder));
    decoder.CurrentTemp = 1000;
    prompts.saveAnswers.enqueue(folder + "/run");
    session.dataPressed();

    ASSERT_TRUE(QDir(folder).removeRecursively());
    tick(1001);
    tick(1002);
    tick(1003);
    EXPECT_EQ(prompts.count("error:"), 1);
    EXPECT_TRUE(prompts.asked.last().contains(folder + "/run")) << prompts.asked.last();
    EXPECT_EQ(display.count(), 6); // the list and the graph go on
    EXPECT_EQ(graph.count(), 3);

    ASSERT_TRUE(QDir().mkpath(folder));
    tick(1004);
    EXPECT_EQ(bytesOf(folder + "/run.grf"), cp1251({"15.12.2026", "10:00:04", "1004"}));
    EXPECT_EQ(bytesOf(folder + "/run.txt"), cp1251({"10:00:04   -   1004"}));

    ASSERT_TRUE(QDir(folder).removeRecursively());
    tick(1005);
    EXPECT_EQ(prompts.count("error:"), 2); // a new run of failures is reported again
}

TEST_F(RecordingSessionTest, aReadingRecordedWhileTheClearQuestionIsOpenIsHarmless) {
    startSession();
    prompts.whileOpen = [this] { tick(1234); };
    prompts.warningAnswers.enqueue(true);
    session.clear();
    EXPECT_EQ(data(), cp1251({"15.12.2026", "10:00:01", "1234"}));
    EXPECT_EQ(display.count(), 0);
    EXPECT_EQ(graph.count(), 0);
    EXPECT_TRUE(session.baseName().isEmpty());
}

TEST_F(RecordingSessionTest, clearAnsweredNoChangesNothingAndYesReturnsToIdle) {
    startSession();
    tick(1000);
    prompts.warningAnswers.enqueue(false);
    session.clear();
    EXPECT_EQ(prompts.asked.last(), kClear);
    EXPECT_EQ(session.baseName(), base());
    EXPECT_TRUE(timers.Timer3.isActive());
    EXPECT_EQ(display.count(), 4);

    bool cleared = false;
    QObject::connect(&session, &RecordingSession::temperatureCleared, [&] { cleared = true; });
    clock.advance(24h);
    prompts.warningAnswers.enqueue(true);
    session.clear();
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(session.baseName().isEmpty());
    EXPECT_FALSE(timers.Timer1.isActive() || timers.Timer2.isActive() || timers.Timer3.isActive());
    EXPECT_FALSE(session.saveControlsEnabled());
    EXPECT_FALSE(session.stopEnabled());
    EXPECT_EQ(display.count(), 0);
    EXPECT_EQ(graph.count(), 0);
    EXPECT_EQ(captionSeen, "16.12.2026");
    EXPECT_EQ(log().count("\r\n"), 4); // the files stay on disk

    prompts.saveAnswers.enqueue(base("next"));
    session.dataPressed(); // a new set-up
    EXPECT_EQ(session.baseName(), base("next"));
}

TEST_F(RecordingSessionTest, portClickStopsOnlyWhileRecording) {
    session.portClicked();
    EXPECT_FALSE(session.saveControlsEnabled()); // nothing ran
    startSession();
    session.portClicked();
    EXPECT_FALSE(timers.Timer3.isActive());
    EXPECT_TRUE(session.saveControlsEnabled());
    EXPECT_FALSE(session.stopEnabled());
}

TEST_F(RecordingSessionTest, aPortFailureSwitchesReadingOffAndLeavesTheButtons) {
    startSession();
    session.dataPressed(); // save controls on
    session.portFailed();
    EXPECT_FALSE(timers.Timer1.isActive() || timers.Timer2.isActive() || timers.Timer3.isActive());
    EXPECT_FALSE(session.readingStarted());
    EXPECT_TRUE(session.stopEnabled());
    EXPECT_TRUE(session.saveControlsEnabled());
    session.dataPressed(); // starts again with the same files, records nothing at the press
    EXPECT_EQ(display.count(), 4);
}

struct IntervalCase {
    int seconds;
    const char* label;
};

class IntervalLabel : public RecordingSessionTest,
                      public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalLabel, showsSecondsOrMinutesAndSeconds) {
    EXPECT_EQ(session.setInterval(GetParam().seconds), QString::fromUtf8(GetParam().label));
    EXPECT_EQ(timers.Timer3.interval(), GetParam().seconds * 1000);
}

INSTANTIATE_TEST_SUITE_P(RecordingSession, IntervalLabel,
                         ::testing::Values(IntervalCase{1, "1 c"}, IntervalCase{59, "59 c"},
                                           IntervalCase{60, "1 хв 0 c"},
                                           IntervalCase{90, "1 хв 30 c"},
                                           IntervalCase{3000, "50 хв 0 c"}),
                         [](const auto& info) { return std::to_string(info.param.seconds); });

// --- opening a data file ---------------------------------------------------

TEST_F(RecordingSessionTest, openingTwoRecordsOfOneDayShowsHeadersSamplesAndBluePoints) {
    writeFile(base("old.grf"),
              cp1251({"14.12.2026", "09:30:00", "0042", "14.12.2026", "09:31:00", "1500"}));
    display.append("stale");
    graph.add({0.5, 1, "stale"});
    prompts.openAnswers.enqueue(base("old.grf"));
    session.openDataFile();
    EXPECT_EQ(prompts.count("error:"), 0) << prompts.asked.join('\n').toStdString();
    EXPECT_EQ(display.lines(),
              (QStringList{"------- 14.12.2026 -------", H1, H2, "09:30:00   -   42",
                           "09:31:00   -   1500", QString(31, '-')}));
    EXPECT_EQ(captionSeen, "14.12.2026");
    ASSERT_EQ(graph.count(), 2);
    const GraphPoint& p = graph.points()[0];
    EXPECT_EQ(p.colour, GraphPoint::Blue);
    EXPECT_EQ(p.label, "14.12.2026 09:30:00");
    EXPECT_DOUBLE_EQ(p.x, 46370 + 9.5 / 24); // 14.12.2026 is day 46370 after 30.12.1899
    EXPECT_EQ(p.y, 42);
}

TEST_F(RecordingSessionTest, openingAFileOfTwoDaysAddsOneDayHeader) {
    writeFile(base("old.grf"), cp1251({"14.12.2026", "23:59:00", "1000", "15.12.2026", "00:01:00",
                                       "1001", "15.12.2026", "00:02:00", "1002"}));
    prompts.openAnswers.enqueue(base("old.grf"));
    session.openDataFile();
    EXPECT_EQ(display.lines().mid(3),
              (QStringList{"23:59:00   -   1000", "------- 15.12.2026 -------",
                           "00:01:00   -   1001", "00:02:00   -   1002", QString(31, '-')}));
}

TEST_F(RecordingSessionTest, readingsRecordedAfterOpeningAFileFollowItsPoints) {
    writeFile(base("old.grf"),
              cp1251({"14.12.2026", "09:30:00", "1000", "15.12.2026", "09:59:00", "1001"}));
    startSession();
    prompts.openAnswers.enqueue(base("old.grf"));
    session.openDataFile();
    tick(1500); // 15.12.2026 10:00:01
    ASSERT_EQ(graph.count(), 3);
    EXPECT_EQ(graph.points()[0].label, "14.12.2026 09:30:00");
    EXPECT_EQ(graph.points()[1].label, "15.12.2026 09:59:00");
    EXPECT_EQ(graph.points()[2].label, "10:00:01");
    EXPECT_EQ(graph.points()[2].colour, GraphPoint::SeriesColour);
}

TEST_F(RecordingSessionTest, cancellingTheOpenDialogChangesNothing) {
    display.append("kept");
    graph.add({0.5, 1, "kept"});
    session.openDataFile();
    EXPECT_EQ(display.lines(), QStringList{"kept"});
    EXPECT_EQ(graph.count(), 1);
    EXPECT_TRUE(captionSeen.isEmpty());
}

struct BadFile {
    const char* name;
    QStringList lines;
    int errorLine;
    int samplesShown;
};

class OpeningABadFile : public RecordingSessionTest,
                        public ::testing::WithParamInterface<BadFile> {};

TEST_P(OpeningABadFile, namesFileLineAndTextAndKeepsTheRecordsBefore) {
    const BadFile& c = GetParam();
    writeFile(base("bad.grf"), cp1251(c.lines));
    prompts.openAnswers.enqueue(base("bad.grf"));
    session.openDataFile();
    ASSERT_EQ(prompts.count("error:"), 1);
    EXPECT_TRUE(prompts.asked.last().contains(base("bad.grf"))) << prompts.asked.last();
    if (c.errorLine > 0) {
        EXPECT_TRUE(prompts.errorDetails.last().contains(QString::number(c.errorLine)))
            << prompts.errorDetails.last();
    }
    EXPECT_EQ(graph.count(), c.samplesShown);
    EXPECT_FALSE(display.lines().contains(QString(31, '-')));
    if (c.samplesShown > 0)
        EXPECT_EQ(display.count(), 3 + c.samplesShown);
}

INSTANTIATE_TEST_SUITE_P(
    RecordingSession, OpeningABadFile,
    ::testing::Values(
        BadFile{"empty", {}, 0, 0}, BadFile{"badFirstDate", {"yesterday", "10:00:00", "1"}, 1, 0},
        BadFile{
            "badLaterDate", {"14.12.2026", "10:00:00", "1", "31.02.2026", "10:00:01", "2"}, 4, 1},
        BadFile{"badTime", {"14.12.2026", "10:00:00", "1", "14.12.2026", "25:00", "2"}, 5, 1},
        BadFile{"badValue", {"14.12.2026", "10:00:00", "1", "14.12.2026", "10:00:01", "x2"}, 6, 1},
        BadFile{"incomplete", {"14.12.2026", "10:00:00", "1", "14.12.2026", "10:00:01"}, 6, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- save-as -----------------------------------------------------------------

TEST_F(RecordingSessionTest, saveAsWritesTheDisplayListAndKeepsTheSessionName) {
    startSession();
    tick(1000);
    prompts.saveAnswers.enqueue(base("saved"));
    session.saveAs();
    EXPECT_EQ(prompts.asked.last(), "save:");
    EXPECT_EQ(bytesOf(base("saved") + " .txt"), cp1251(display.lines()));
    EXPECT_EQ(session.baseName(), base());
    EXPECT_EQ(log().count("\r\n"), 4); // the session's own log untouched
}

TEST_F(RecordingSessionTest, saveAsWithTheSessionsOwnNameAsksOnlyWhenTheSavedListExists) {
    startSession();
    prompts.saveAnswers.enqueue(base());
    session.saveAs(); // run.txt and run.grf exist, "run .txt" does not
    EXPECT_EQ(prompts.count(kOverwrite), 0);
    EXPECT_EQ(bytesOf(base() + " .txt"), cp1251(display.lines()));
    EXPECT_EQ(log(), cp1251({"----- 15.12.2026 -----", L1, L2}));

    prompts.saveAnswers << base() << std::nullopt;
    prompts.warningAnswers.enqueue(false);
    tick(1000);
    session.saveAs(); // now it exists: asked; No, then cancel writes nothing
    EXPECT_EQ(prompts.count(kOverwrite), 1);
    EXPECT_EQ(bytesOf(base() + " .txt").count("\r\n"), 3);
}

TEST_F(RecordingSessionTest, aFailedSaveAsIsReportedAndKeepsTheSessionName) {
    startSession();
    prompts.saveAnswers.enqueue(dir.filePath("missing-folder/list"));
    session.saveAs();
    ASSERT_EQ(prompts.count("error:"), 1);
    EXPECT_TRUE(prompts.asked.last().contains("missing-folder/list .txt")) << prompts.asked.last();
    EXPECT_EQ(session.baseName(), base());
}

} // namespace
