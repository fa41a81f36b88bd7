// The alarm limits in the window: started with --high 1500 on a pyrometer played by a writer on a
// real pseudo-terminal, with the real window offscreen; only the clock and the answer to the
// limits dialog are scripted.
#include "AlarmLimitsDialog.h"
#include "AlarmWatch.h"
#include "AppRig.h"
#include "CommandLine.h"
#include "PseudoTerminal.h"
#include "PyrometerFrame.h"
#include "SeriesChart.h"
#include "StatisticsLine.h"
#include "TempDir.h"
#include "Ticker.h"
#include "Unit1.h"
#include "Unit6.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>

namespace {

// Reads the Base colour the edit has now, so any alarm colouring the window has set on its palette
// shows here.
QColor background(const QLineEdit* edit) {
    return edit->palette().color(QPalette::Base);
}

// The application palette's Base colour for this widget, which is the box's colour with no alarm
// colouring; comparing against it tests for "uncoloured" without knowing the style's actual
// colour.
QColor usualBackground(const QLineEdit* edit) {
    return QApplication::palette(edit).color(QPalette::Base);
}

// The dashed lines across the chart, by the temperature they mark.
QList<double> limitLines(const SeriesChart& chart) {
    // Only visible, dashed, horizontal QCPItemLine items count, and each gives the y it lies at.
    // So limits 500 and 1400 give {500, 1400}, and other chart items are ignored.
    QList<double> at;
    for (int i = 0; i < chart.itemCount(); ++i) {
        // qobject_cast gives null for items of any other type, and the null check then skips them.
        const auto* line = qobject_cast<QCPItemLine*>(chart.item(i));
        if (line && line->visible() && line->pen().style() == Qt::DashLine &&
            line->start->coords().y() == line->end->coords().y())
            at << line->start->coords().y();
    }
    // Sorted so the comparisons do not depend on the order in which the chart holds its items.
    std::sort(at.begin(), at.end());
    return at;
}

// Every field except low keeps the default of a fresh AlarmLimits. After this is applied, the test
// expects only the 600 line, so the upper limit from --high 1500 does not carry over.
vezha::AlarmLimits lowerOnly(int low) {
    vezha::AlarmLimits limits;
    limits.low = low;
    return limits;
}

} // namespace

// QTEST_MAIN runs each private slot as a test case. Each slot ending in _data supplies the rows
// for the slot of the same name without the suffix.
class TestAlarms : public QObject {
    Q_OBJECT
private slots:
    void aValueBeyondALimitColoursTheBoxAndSaysSoUntilItIsBack();
    void theDialogRefusesLimitsThatMakeNoSense_data();
    void theDialogRefusesLimitsThatMakeNoSense();
    void theCommandLineRefusesABadLimit_data();
    void theCommandLineRefusesABadLimit();
    void nothingInSightIsNoTemperatureForAlarmsOrStatistics();
    void acknowledgingSilencesTheAlarmUntilANewOneComes();
    void limitsAndTheRateSpanSurviveARestart();
};

// The pseudo-terminal's master end is made non-blocking, so a write that finds the line full fails
// instead of stalling the test.
void TestAlarms::aValueBeyondALimitColoursTheBoxAndSaysSoUntilItIsBack() {
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    ::fcntl(pty.masterFd(), F_SETFL, ::fcntl(pty.masterFd(), F_GETFL) | O_NONBLOCK);
    // The timer's lambda captures value by reference, so assigning it changes what the next frame
    // carries, about 5 ms later.
    int value = 1000;
    QTimer sender;
    connect(&sender, &QTimer::timeout, [&] { pty.write(pyrometerFrame(value)); });
    sender.start(5);

    AppServices services;
    // The limits go through the real parser and into the services before the rig is built, so the
    // app starts with them, as it would from a real command line.
    const CommandLine line = CommandLine::parse(QStringList{"vezha", "--high", "1500"});
    QVERIFY(line.error.isEmpty());
    services.alarmLimits = line.alarmLimits;
    AppRig rig(pty.slavePath(), services);
    TForm1& form = rig.form();
    const SeriesChart& chart = *rig.app->form6().Chart1;
    const vezha::AlarmWatch& alarms = rig.app->alarms();
    // The 1500 line is on the chart before any reading, because it comes from the limits alone.
    QCOMPARE(limitLines(chart), QList<double>{1500});

    rig.startReading();
    // QTRY_COMPARE_WITH_TIMEOUT keeps processing events and retrying for up to 5000 ms, which
    // gives the serial reading time to arrive.
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1000"), 5000);
    QCOMPARE(background(form.Edit1), usualBackground(form.Edit1));
    QVERIFY(!alarms.soundTimer.isActive());

    value = 1600;
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1600"), 5000);
    const QColor above = background(form.Edit1);
    // The colour is checked by channel ranges rather than an exact value. On failure, the message
    // prints the colour's name.
    QVERIFY2(above.red() > 200 && above.blue() < 120 && above.green() < 120,
             qPrintable(above.name()));
    // The rig's clock stands at 10:20:30.
    QCOMPARE(form.statusPanel(2)->text(), QStringLiteral("Вище за верхню межу 1500 °C з 10:20:30"));
    // A running soundTimer is how these tests see that the alarm is sounding.
    QVERIFY(alarms.soundTimer.isActive());

    value = 1000;
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1000"), 5000);
    QCOMPARE(background(form.Edit1), usualBackground(form.Edit1));
    // Once the value is back below the limit, the status no longer names any limit.
    QVERIFY(!form.statusPanel(2)->text().contains(QStringLiteral("межу")));
    QVERIFY(!alarms.soundTimer.isActive());

    // New limits from the menu's dialog: the lower one only, and the lines follow.
    rig.prompts.alarmLimitsAnswers.enqueue(lowerOnly(600));
    // The menu action takes the queued answer instead of showing the dialog. The rig records the
    // question as "alarmLimits".
    form.N_alarms->trigger();
    QCOMPARE(rig.prompts.asked.last(), QStringLiteral("alarmLimits"));
    QCOMPARE(limitLines(chart), QList<double>{600});
    value = 500;
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("500"), 5000);
    const QColor below = background(form.Edit1);
    // Below the lower limit the box turns bluish, unlike the red above the upper one.
    QVERIFY2(below.blue() > 200 && below.red() < 150, qPrintable(below.name()));
    QCOMPARE(form.statusPanel(2)->text(), QStringLiteral("Нижче за нижню межу 600 °C з 10:20:30"));

    // A cancelled dialog changes nothing; Stop ends the alarm with the reading.
    form.N_alarms->trigger();
    // The first trigger used up the only queued answer, so this one finds none. The line and the
    // Low state stay as they were.
    QCOMPARE(limitLines(chart), QList<double>{600});
    QCOMPARE(alarms.state(), vezha::AlarmState::Low);
    // The sender stops before Stop is clicked, so no later frame can start a new alarm.
    sender.stop();
    form.BitBtn2->click();
    QCOMPARE(background(form.Edit1), usualBackground(form.Edit1));
    QVERIFY(!form.statusPanel(2)->text().contains(QStringLiteral("межу")));
    QVERIFY(!alarms.soundTimer.isActive());
}

// The dialog accepts only when high − hysteresis > low + hysteresis, or when either limit is
// empty. The "both" row gives 1490 > 610, so it is accepted.
void TestAlarms::theDialogRefusesLimitsThatMakeNoSense_data() {
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("low");
    QTest::addColumn<int>("hysteresis");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("both") << "1500"
                          << "600" << 10 << true;
    // Empty texts mean no limits at all, so any hysteresis is accepted.
    QTest::newRow("both off") << ""
                              << "" << 5 << true;
    QTest::newRow("upper only") << "1500"
                                << "" << 0 << true;
    QTest::newRow("lower above upper") << "600"
                                       << "1500" << 5 << false;
    QTest::newRow("lower at upper") << "900"
                                    << "900" << 5 << false;
    // high - hysteresis <= low + hysteresis: the bands overlap.
    QTest::newRow("bands overlapping") << "1000"
                                       << "990" << 20 << false;
    // 1000 − 5 = 995 and 990 + 5 = 995: equal bands count as touching and are refused.
    QTest::newRow("bands touching") << "1000"
                                    << "990" << 5 << false;
    // 1000 − 5 = 995 > 980 + 5 = 985, so the bands are apart and the row is accepted.
    QTest::newRow("bands apart") << "1000"
                                 << "980" << 5 << true;
}

void TestAlarms::theDialogRefusesLimitsThatMakeNoSense() {
    QFETCH(QString, high);
    QFETCH(QString, low);
    QFETCH(int, hysteresis);
    QFETCH(bool, accepted);
    // Only high is set, so the checks below show how the dialog fills an empty low, the default
    // hysteresis and the sound box, which starts checked.
    vezha::AlarmLimits current;
    current.high = 1800;
    AlarmLimitsDialog dialog(current);
    QCOMPARE(dialog.Edit_high->text(), QStringLiteral("1800"));
    QVERIFY(dialog.Edit_low->text().isEmpty());
    QCOMPARE(dialog.SpinEdit_hysteresis->value(), vezha::AlarmLimits::defaultHysteresis);
    QVERIFY(dialog.CheckBox_sound->isChecked());

    // The dialog is shown so that isVisible tells whether accept() closed it.
    dialog.show();
    dialog.Edit_high->setText(high);
    dialog.Edit_low->setText(low);
    dialog.SpinEdit_hysteresis->setValue(hysteresis);
    // Sound is turned off so that the final check proves the checkbox reaches limits().
    dialog.CheckBox_sound->setChecked(false);
    // With refused input, accept() leaves the dialog open, shows Label_problem and does not set
    // the result to Accepted.
    dialog.accept();
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(dialog.Label_problem->isVisible(), !accepted);
    if (!accepted)
        return;
    const vezha::AlarmLimits limits = dialog.limits();
    // An empty field becomes nullopt; anything else becomes the value from toInt.
    QVERIFY(limits.high == (high.isEmpty() ? std::nullopt : std::optional<int>(high.toInt())));
    QVERIFY(limits.low == (low.isEmpty() ? std::nullopt : std::optional<int>(low.toInt())));
    QCOMPARE(limits.hysteresis, hysteresis);
    QVERIFY(!limits.sound);
}

void TestAlarms::theCommandLineRefusesABadLimit_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    // The argument contains letters O, not zeros, and the error is expected to quote it between
    // «».
    QTest::newRow("not a number") << QStringList{"--high", "15OO"} << "«15OO»";
    QTest::newRow("negative") << QStringList{"--low", "-1"} << "«-1»";
    QTest::newRow("lower above upper")
        << QStringList{"--high", "600", "--low", "1500"} << "нижчою за верхню";
    QTest::newRow("bands overlapping")
        << QStringList{"--high", "1000", "--low", "990", "--hysteresis", "20"} << "(980 °C)";
    QTest::newRow("alarm program missing")
        << QStringList{"--high", "1000", "--on-alarm", "/no/such/program"} << "такого файлу немає";
}

void TestAlarms::theCommandLineRefusesABadLimit() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    // As in every other parse call here, the list starts with the program's name before the
    // options.
    arguments.prepend(QStringLiteral("vezha"));
    const CommandLine line = CommandLine::parse(arguments);
    // Only a fragment of the message is required. On failure, the whole error is printed.
    QVERIFY2(line.error.contains(says), qPrintable(line.error));
}

// With --high 1500 and --on-alarm, a writer sends 65535 (nothing in the pyrometer's sight)
// between normal values: the box shows it uncoloured, no alarm begins or ends on it and the
// program is not run for it; the graph's statistics leave it out of their figures and count it.
void TestAlarms::nothingInSightIsNoTemperatureForAlarmsOrStatistics() {
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    ::fcntl(pty.masterFd(), F_SETFL, ::fcntl(pty.masterFd(), F_GETFL) | O_NONBLOCK);
    int value = 1000;
    QTimer sender;
    connect(&sender, &QTimer::timeout, [&] { pty.write(pyrometerFrame(value)); });
    sender.start(5);

    TempDir programDir;
    const QString runs = programDir.file("runs.txt");
    const QString program = programDir.file("alarm.sh");
    {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each run of the script appends one line such as "high 1600" to runs.txt, taken from the
        // two environment variables the app sets.
        file.write("#!/bin/sh\necho \"$VEZHA_ALARM $VEZHA_VALUE\" >> '" + runs.toUtf8() + "'\n");
        file.close();
        // The owner-execute bit is needed so the app can run the script directly.
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
    // Before the first run the file does not exist, and this gives an empty list.
    const auto runLines = [&] {
        QFile file(runs);
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    };
    const CommandLine line =
        CommandLine::parse(QStringList{"vezha", "--high", "1500", "--on-alarm", program});
    QVERIFY2(line.error.isEmpty(), qPrintable(line.error));
    AppServices services;
    services.alarmLimits = line.alarmLimits;
    services.onAlarm = line.outputs.onAlarm;
    AppRig rig(pty.slavePath(), services);
    TForm1& form = rig.form();
    const vezha::AlarmWatch& alarms = rig.app->alarms();
    rig.app->form6().show();
    // This counts the recorded sample lines that contain the text.
    const auto recorded = [&](const QString& text) { return rig.samples().filter(text).size(); };

    rig.startReading();
    QTRY_VERIFY_WITH_TIMEOUT(recorded(QStringLiteral("1000")) >= 2, 10000);
    value = 65535;
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("65535"), 5000);
    QCOMPARE(background(form.Edit1), usualBackground(form.Edit1));
    QTRY_VERIFY_WITH_TIMEOUT(recorded(QStringLiteral("65535")) >= 2, 10000);
    // 65535 is above 1500, yet the state stays Normal because 65535 is not taken as a temperature.
    QCOMPARE(alarms.state(), vezha::AlarmState::Normal);
    QVERIFY(runLines().isEmpty());

    // Above the limit, then nothing in sight: the alarm holds, the box is not red for 65535.
    value = 1600;
    // Exactly one run so far: the alarm's start at 1600.
    QTRY_VERIFY_WITH_TIMEOUT(runLines() == QStringList{"high 1600"}, 10000);
    QVERIFY(background(form.Edit1) != usualBackground(form.Edit1));
    value = 65535;
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("65535"), 5000);
    QCOMPARE(background(form.Edit1), usualBackground(form.Edit1));
    // At least one more 65535 reading is recorded while the High alarm holds, on top of the two
    // from before.
    QTRY_VERIFY_WITH_TIMEOUT(recorded(QStringLiteral("65535")) >= 3, 10000);
    QCOMPARE(alarms.state(), vezha::AlarmState::High);
    QCOMPARE(background(form.Edit1), usualBackground(form.Edit1));
    value = 1000;
    // Only the return to 1000 ends the alarm and runs the program a second time. 65535 in between
    // neither ended it nor ran the program.
    QTRY_VERIFY_WITH_TIMEOUT(runLines() == (QStringList{"high 1600", "normal 1000"}), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(recorded(QStringLiteral("1000")) >= 4, 10000);
    sender.stop();
    form.BitBtn2->click();

    const auto* statistics = rig.app->form6().findChild<StatisticsLine*>();
    QVERIFY(statistics);
    // The statistics' out-of-range count must equal the number of recorded 65535 readings.
    const int outOfRange = recorded(QStringLiteral("65535"));
    QVERIFY(outOfRange >= 3);
    QTRY_VERIFY2_WITH_TIMEOUT(
        statistics->text().contains(QStringLiteral("поза діапазоном: %1").arg(outOfRange)),
        qPrintable(statistics->text()), 5000);
    // Either maximum is accepted. The next check then requires that 65535 appears nowhere in the
    // line.
    QVERIFY2(statistics->text().contains(QStringLiteral("макс. 1600 °C")) ||
                 statistics->text().contains(QStringLiteral("макс. 1000 °C")),
             qPrintable(statistics->text()));
    QVERIFY2(!statistics->text().contains(QStringLiteral("65535")), qPrintable(statistics->text()));
}

// --high 1500 and nothing in sight for longer than 1 s. The person acknowledges the upper limit's
// alarm: no more sound, but the box stays red and the status says so until the value is back;
// nothing in sight then is a new alarm and sounds, as does the upper limit's crossed again.
void TestAlarms::acknowledgingSilencesTheAlarmUntilANewOneComes() {
    PseudoTerminal pty;
    QVERIFY(pty.isValid());
    ::fcntl(pty.masterFd(), F_SETFL, ::fcntl(pty.masterFd(), F_GETFL) | O_NONBLOCK);
    int value = 1000;
    QTimer sender;
    connect(&sender, &QTimer::timeout, [&] { pty.write(pyrometerFrame(value)); });
    sender.start(5);

    const CommandLine line =
        CommandLine::parse(QStringList{"vezha", "--high", "1500", "--alarm-no-target", "1"});
    QVERIFY2(line.error.isEmpty(), qPrintable(line.error));
    AppServices services;
    services.alarmLimits = line.alarmLimits;
    AppRig rig(pty.slavePath(), services);
    TForm1& form = rig.form();
    rig.app->show();
    form.activateWindow();
    // The window must be active for the F9 key click below to reach it.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const vezha::AlarmWatch& alarms = rig.app->alarms();
    int beeps = 0;
    // beeps counts soundDue, which is emitted once when an alarm's sound begins.
    connect(&alarms, &vezha::AlarmWatch::soundDue, [&] { ++beeps; });
    // With no alarm, both acknowledge controls are off.
    QVERIFY(!form.N_acknowledge->isEnabled());
    QVERIFY(!form.BitBtn_acknowledge->isVisible());

    rig.startReading();
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1000"), 5000);
    value = 1600;
    QTRY_VERIFY_WITH_TIMEOUT(alarms.soundTimer.isActive(), 5000);
    QCOMPARE(beeps, 1);
    QVERIFY(form.BitBtn_acknowledge->isVisible());
    QVERIFY(form.N_acknowledge->isEnabled());
    const QColor red = background(form.Edit1);
    QVERIFY(red != usualBackground(form.Edit1));
    const QString status = QStringLiteral("Вище за верхню межу 1500 °C з 10:20:30");
    QCOMPARE(form.statusPanel(2)->text(), status);

    // Acknowledging stops the sound and hides and disables both controls. The colour and status
    // stay.
    form.BitBtn_acknowledge->click();
    QVERIFY(!alarms.soundTimer.isActive());
    QVERIFY(!form.BitBtn_acknowledge->isVisible());
    QVERIFY(!form.N_acknowledge->isEnabled());
    // During the wait, more 1600 frames arrive, but they must not restart the sound.
    QTest::qWait(200); // frames of 1600 go on coming
    QCOMPARE(background(form.Edit1), red);
    QCOMPARE(form.statusPanel(2)->text(), status);
    QCOMPARE(beeps, 1);

    // Nothing in sight: the spell is measured on the clock, which the test moves on.
    value = 65535;
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("65535"), 5000);
    // The rig's clock moves from 10:20:30 to 10:20:31, which is the one-second spell and the time
    // the status quotes.
    rig.clock.advance(std::chrono::seconds(1));
    QTRY_VERIFY_WITH_TIMEOUT(alarms.alarmOf(vezha::AlarmKind::NoTarget).has_value(), 5000);
    QVERIFY(alarms.soundTimer.isActive());
    // The no-target alarm is new, so it sounds even though the High alarm was acknowledged.
    QCOMPARE(beeps, 2);
    const QColor amber = background(form.Edit1);
    // Amber is checked by channel ranges, as red and blue are above.
    QVERIFY2(amber.red() > 200 && amber.green() > 150 && amber.blue() < 120,
             qPrintable(amber.name()));
    QCOMPARE(form.statusPanel(2)->text(),
             QStringLiteral("Нічого в полі зору понад 1 с з 10:20:31"));
    // F9 acknowledges like the button does.
    QTest::keyClick(&form, Qt::Key_F9);
    QVERIFY(!alarms.soundTimer.isActive());

    value = 1000;
    QTRY_COMPARE_WITH_TIMEOUT(background(form.Edit1), usualBackground(form.Edit1), 5000);
    // Back at 1000, no alarm remains as the latest.
    QVERIFY(!alarms.latest());
    QVERIFY(!form.statusPanel(2)->text().contains(QStringLiteral("з 10:20")));
    value = 1600;
    QTRY_VERIFY_WITH_TIMEOUT(alarms.soundTimer.isActive(), 5000);
    // Crossing the upper limit again is a new alarm, so it gives a third beep and the acknowledge
    // button again.
    QCOMPARE(beeps, 3);
    QVERIFY(form.BitBtn_acknowledge->isVisible());
    sender.stop();
    form.BitBtn2->click();
}

// Chosen in one run, found in the next on the same settings file: the limits and the spells (as
// the dialog shows them) and the span of the rate now; a limit given on the command line wins.
void TestAlarms::limitsAndTheRateSpanSurviveARestart() {
    TempDir settingsDir;
    AppServices services;
    // The settings file is named with a Cyrillic name; each rig below is given the same path.
    services.settingsFile = settingsDir.file(QStringLiteral("Вежа.ini"));
    vezha::AlarmLimits chosen;
    chosen.high = 1400;
    chosen.low = 500;
    chosen.hysteresis = 8;
    chosen.sound = false;
    chosen.silentAfter = std::chrono::seconds(30);
    chosen.noTargetAfter = std::chrono::seconds(90);
    {
        // The rig has no port; only settings matter here. Its scope ends before the second rig is
        // made, so the two never exist at once.
        AppRig first({}, services);
        first.prompts.alarmLimitsAnswers.enqueue(chosen);
        first.form().N_alarms->trigger();
        auto* fiveMinutes =
            first.app->form6().findChild<QAction*>(QStringLiteral("RateWindow300s"));
        QVERIFY(fiveMinutes);
        fiveMinutes->trigger();
    }
    {
        AppRig second({}, services);
        // Every chosen field, the spells included, must come back from the file.
        QVERIFY(second.app->alarms().limits() == chosen);
        // Both limit lines are drawn, sorted by limitLines: low 500, then high 1400.
        QCOMPARE(limitLines(*second.app->form6().Chart1), (QList<double>{500, 1400}));
        AlarmLimitsDialog dialog(second.app->alarms().limits());
        QCOMPARE(dialog.Edit_high->text(), QStringLiteral("1400"));
        QCOMPARE(dialog.Edit_low->text(), QStringLiteral("500"));
        QCOMPARE(dialog.SpinEdit_hysteresis->value(), 8);
        QCOMPARE(dialog.SpinEdit_silent->value(), 30);
        QCOMPARE(dialog.SpinEdit_noTarget->value(), 90);
        QVERIFY(!dialog.CheckBox_sound->isChecked());
        // limits() rebuilds from the filled dialog exactly what was saved.
        QVERIFY(dialog.limits() == chosen);
        const auto* stats = second.app->form6().findChild<StatisticsLine*>();
        QVERIFY(stats);
        // The five-minute rate window chosen in the first run is restored as 300 s, and its menu
        // action is checked.
        QCOMPARE(stats->rateWindow(), std::chrono::seconds(300));
        auto* fiveMinutes =
            second.app->form6().findChild<QAction*>(QStringLiteral("RateWindow300s"));
        QVERIFY(fiveMinutes->isChecked());
    }
    // Only --high is given, so only high differs. Low, hysteresis, sound and the spells still come
    // from the file.
    services.alarmLimits = CommandLine::parse(QStringList{"vezha", "--high", "1450"}).alarmLimits;
    AppRig third({}, services);
    vezha::AlarmLimits expected = chosen;
    expected.high = 1450;
    QVERIFY(third.app->alarms().limits() == expected);
}

// QTEST_MAIN supplies main(), which builds a QApplication and runs every test slot.
QTEST_MAIN(TestAlarms)
#include "tst_Alarms.moc"
