// The main window: layout, menus, status bar, keyboard order, closing, and the handlers' wiring
// to the logic, on the real window offscreen with a scripted clock and scripted answers.
#include "ActivityBar.h"
#include "AppRig.h"
#include "Cp1251TextFile.h"
#include "DisplayList.h"
#include "PseudoTerminal.h"
#include "ReadingLoop.h"
#include "RecordingSession.h"
#include "StatusHint.h"
#include "StatusPanelWidth.h"
#include "Ticker.h"
#include "Unit1.h"
#include "Unit6.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// WithPty is listed before AppRig among Rig's bases, so the pseudo-terminal is built first and
// Rig's constructor can hand pty.slavePath() to AppRig; with the bases swapped, AppRig would get
// the path of a member not yet constructed.
struct WithPty {
    // The tests write bytes into this pseudo-terminal to play the instrument on COM1, as
    // readingShowsTemperatureAndBar does.
    PseudoTerminal pty;
};

// The program with a quiet pseudo-terminal as COM1.
struct Rig : WithPty, AppRig {
    // Every argument has a default, so a plain Rig() gets an empty environment, no injected help
    // program and testLocale(); with no help program the form looks beside the executable, as
    // helpKeyRunsHelpProgramBesideTheProgram checks.
    explicit Rig(QProcessEnvironment env = {}, QString helpProgram = {},
                 vezha::LocaleFormats locale = testLocale())
        : AppRig(pty.slavePath(), services(std::move(env), std::move(helpProgram), locale)) {}

    // Static so that it can run inside the member-initialiser list, before the AppRig base exists;
    // each argument is moved into the bundle AppServices carries to the program.
    static AppServices services(QProcessEnvironment env, QString helpProgram,
                                vezha::LocaleFormats locale) {
        AppServices services;
        services.environment = std::move(env);
        services.helpProgram = std::move(helpProgram);
        services.locale = std::move(locale);
        return services;
    }
};

// Searches every descendant of root by object name and returns null when none matches, so a
// misspelt name in a data row shows up as the failed QVERIFY2 in controls().
QWidget* child(QWidget* root, const QString& name) {
    return root->findChild<QWidget*>(name);
}

// A plain progress bar of the activity bar's settings, in its place in the same window, so that
// its state (active, enabled) is the bar's: what a level's picture should be.
std::unique_ptr<QProgressBar> plainBarBeside(const ActivityBar& bar) {
    // Parented to the bar's own parent, so the plain bar takes the same palette, style and enabled
    // state from the window; that keeps its pixels comparable with the bar's.
    auto plain = std::make_unique<QProgressBar>(bar.parentWidget());
    plain->setGeometry(bar.geometry());
    plain->setOrientation(bar.orientation());
    plain->setRange(bar.minimum(), bar.maximum());
    plain->setTextVisible(false);
    // A child added to a window that is already visible stays hidden until show() is called, so it
    // is shown here explicitly.
    plain->show();
    return plain;
}

} // namespace

// Registers LocaleFormats with the meta-type system, so that statusPanelsFitTheirTexts_data can
// put it in a column and QFETCH can read it back.
Q_DECLARE_METATYPE(vezha::LocaleFormats)

class TestUnit1 : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs each slot once per row that its _data slot of the same name adds; slots without
    // a _data partner run once.
    void controls_data();
    void controls();
    void windowSettings();
    void controlSettings();
    void keyboardOrder_data();
    void keyboardOrder();
    void menu_data();
    void menu();
    void statusBarClock();
    void hintUnderPointer_data();
    void hintUnderPointer();
    void hintShowsOverALastingStatusThatThenReturns_data();
    void hintShowsOverALastingStatusThatThenReturns();
    void settingsTheFilesCannotHoldAreSaidUntilStop();
    void closeQuestion_data();
    void closeQuestion();
    void exitControlsAskToClose_data();
    void exitControlsAskToClose();
    void intervalLabel_data();
    void intervalLabel();
    void saveShortcutOnlyWhenEnabled();
    void helpKeyRunsHelpProgramBesideTheProgram();
    void missingHelpProgramIsReportedWithItsPath();
    void graphMenuShowsAndHidesGraphWindow();
    void readingShowsTemperatureAndBar();
    void stopEmptiesTemperatureAndBar();
    void activityBarDrawsEachLevelAsAProgressBarDoes();
    void activityBarRepaintsWithoutTheWindowBehindIt();
    void activityBarShowsTheLastLevelAtTheClockTick();
    void activityBarOnScreenIsTheLevelsWholePicture();
    void portFailureIsReportedOnceWithPortName();
    void memoScrollsToNewLines();
    void memoShowsTheEndOfAnOpenedFile();
    void enterPressesTheFocusedButton();
    void clickingTheCheckedPortKeepsReading();
    void statusPanelsFitTheirTexts_data();
    void statusPanelsFitTheirTexts();
    void statusPanelWidthIsTheTextsWhereItNeedsMore_data();
    void statusPanelWidthIsTheTextsWhereItNeedsMore();
    void portPanelFrameShowsOnAllSides();
};

// Each row is one control of the window as designed: object name, rectangle, visible text,
// status-bar hint and whether it starts enabled.
void TestUnit1::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // within its parent: the client area or Panel1
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("enabled");

    // enabled defaults to true, so only the rows for controls that start disabled pass false.
    const auto row = [](const char* name, QRect g, const QString& text, const QString& hint,
                        bool enabled = true) {
        // The object name doubles as the row's tag, so a failing row names the control.
        QTest::newRow(name) << QString::fromLatin1(name) << g << text << hint << enabled;
    };
    // Label3's rectangle is a minimum only: controls() checks its position exactly, but only that
    // its size is at least this large.
    row("Label3", {104, 16, 110, 13}, "Поточна температура", "");
    row("Edit1", {112, 32, 102, 50}, "", "Поточна температура");
    row("ProgressBar1", {24, 16, 25, 246}, "", "Читання даних");
    row("Label1", {104, 105, 113, 15}, "1 c", "");
    row("TrackBar1", {64, 125, 218, 33}, "", "Зміна часу збереження");
    // The leading spaces belong to the expected text and are compared exactly.
    row("BitBtn4", {64, 211, 97, 25}, "        Дані", "Запуск процесу зчитування даних");
    // Stop starts disabled; stopEmptiesTemperatureAndBar shows it turning off again, and Save
    // turning on, once reading is stopped.
    row("BitBtn2", {185, 211, 97, 25}, "       Стоп", "Зупинка зчитування даних", false);
    row("BitBtn5", {288, 8, 97, 25}, "Відкрити", "Відкрити збережені дані");
    row("BitBtn_save", {288, 41, 97, 25}, "Зберегти", "Зберегти дані", false);
    row("BitBtn1", {288, 72, 97, 25}, "       Вихід", "Вихід з програми");
    // Panel1's rectangle is within the client area; the port rows below are within Panel1, which
    // controls() checks through the parent.
    row("Panel1", {288, 112, 97, 130}, "", "Вибір COM порта");
    row("RadioButton1", {16, 9, 57, 17}, "COM1", "");
    row("RadioButton2", {16, 32, 57, 17}, "COM2", "");
    row("RadioButton3", {16, 56, 57, 17}, "COM3", "");
    row("RadioButton4", {16, 79, 57, 17}, "COM4", "");
    row("RadioButton5", {16, 102, 57, 20}, "COM5", "");
    // 408 + 223 = 631, the client width windowSettings checks, and height 323 ends where
    // StatusBar1 begins.
    row("Memo3", {408, 0, 223, 323}, "", "Дані для збереження");
    // 323 + 19 = 342, the client height windowSettings expects, so the status bar closes the
    // client area at the bottom.
    row("StatusBar1", {0, 323, 631, 19}, "", "");
}

// A fresh Rig is built for each row, so no row can see what an earlier row changed.
void TestUnit1::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    QFETCH(bool, enabled);

    Rig rig;
    QWidget* w = child(&rig.form(), name);
    QVERIFY2(w, qPrintable(name));
    if (name == "Label3") { // sized to its text, which must fit whatever the font
        QCOMPARE(w->pos(), geometry.topLeft());
        QVERIFY(w->width() >= geometry.width() && w->height() >= geometry.height());
        QVERIFY(w->width() >= w->sizeHint().width());
    } else {
        // Every other control must keep its designed rectangle to the pixel.
        QCOMPARE(w->geometry(), geometry);
    }
    QCOMPARE(textOf(w), text);
    // The hint is read from the dynamic property named by StatusHint::property; a control with
    // none gives an invalid QVariant, whose string is empty, matching the empty hints in the data.
    QCOMPARE(w->property(StatusHint::property).toString(), hint);
    QCOMPARE(w->toolTip(), QString()); // hints only in the status bar
    QCOMPARE(w->isEnabled(), enabled);
    // Port buttons must be children of Panel1, which is why their rows hold Panel1 coordinates;
    // every other control sits directly in the central widget.
    const QWidget* expectedParent =
        name.startsWith("RadioButton") ? child(&rig.form(), "Panel1") : rig.form().centralWidget();
    QCOMPARE(w->parentWidget(), expectedParent);
}

// The window is shown and exposed before any check, so its final geometry, its centring on the
// screen and the initial focus have all taken effect.
void TestUnit1::windowSettings() {
    Rig rig;
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The double space in the title is part of the expected text.
    QCOMPARE(form.windowTitle(), QStringLiteral("Вежа  v2.1"));
    // The client area sits right below the menu and has the designed fixed size.
    QCOMPARE(form.centralWidget()->size(), QSize(631, 342));
    // The menu bar's height depends on the font, so the client area's place and the window's
    // height are compared against it rather than against fixed numbers.
    QCOMPARE(form.centralWidget()->y(), form.MainMenu1->height());
    QCOMPARE(form.height(), form.MainMenu1->height() + 342);
    // Equal minimum and maximum sizes make the window's size fixed.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(form.centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));
    // The data button holds focus at start; enterPressesTheFocusedButton relies on this as well.
    QCOMPARE(QApplication::focusWidget(), form.BitBtn4);

    // A tolerance of one pixel either way allows for rounding when the window or the available
    // area has an odd size.
    const QPoint screenCentre = form.screen()->availableGeometry().center();
    QVERIFY(qAbs(form.geometry().center().x() - screenCentre.x()) <= 1);
    QVERIFY(qAbs(form.geometry().center().y() - screenCentre.y()) <= 1);

    // Panel 0 takes 0 to 74 and panel 1 takes 75 to 174; panel 2 fills the rest, ending at x =
    // 630, the last pixel of the 631-wide bar.
    QCOMPARE(form.statusPanel(0)->geometry(), QRect(0, 0, 75, 19));
    QCOMPARE(form.statusPanel(1)->geometry(), QRect(75, 0, 100, 19));
    QVERIFY(form.statusPanel(2)->width() >= 50);
    QCOMPARE(form.statusPanel(2)->geometry().right(), 630);
}

void TestUnit1::controlSettings() {
    Rig rig;
    TForm1& form = rig.form();
    QCOMPARE(form.ProgressBar1->orientation(), Qt::Vertical);
    // The bar covers 40 to 80 and starts at the minimum; stopEmptiesTemperatureAndBar later
    // expects a value below 40 to mean empty.
    QCOMPARE(form.ProgressBar1->minimum(), 40);
    QCOMPARE(form.ProgressBar1->maximum(), 80);
    QCOMPARE(form.ProgressBar1->value(), 40);

    QCOMPARE(form.TrackBar1->minimum(), 1);
    // The slider counts seconds from 1 to 3000; intervalLabel traces 3000 to "50 хв 0 c" and a
    // Timer3 interval of 3,000,000 ms.
    QCOMPARE(form.TrackBar1->maximum(), 3000);
    QCOMPARE(form.TrackBar1->value(), 1);
    // A page step of 1 keeps page keys moving the slider one second at a time, like the arrow
    // keys.
    QCOMPARE(form.TrackBar1->pageStep(), 1);
    QCOMPARE(form.TrackBar1->tickPosition(), QSlider::TicksBothSides);

    QVERIFY(form.Edit1->isReadOnly());
    QCOMPARE(form.Edit1->font().pixelSize(), 37);
    QVERIFY(form.Edit1->font().bold());
    QCOMPARE(form.Memo3->font().pixelSize(), 16);
    QCOMPARE(form.Memo3->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(form.Label1->alignment().testFlag(Qt::AlignHCenter));

    // RadioButtons is indexed from zero: checking index 3 must make portName() answer COM4.
    QVERIFY(form.RadioButtons[0]->isChecked());
    QCOMPARE(form.portName(), QStringLiteral("COM1"));
    form.RadioButtons[3]->setChecked(true);
    QCOMPARE(form.portName(), QStringLiteral("COM4"));

    // No reading timer runs before reading is started; only the bar's timer runs, every 200 ms,
    // from the start.
    QVERIFY(!rig.app->loop().Timer1.isActive());
    QVERIFY(!rig.app->loop().Timer2.isActive());
    QVERIFY(!rig.app->loop().Timer3.isActive());
    QVERIFY(form.Timer_bar.isActive());
    QCOMPARE(form.Timer_bar.interval(), 200);
}

// Each row's order ends with the control it began with, so the Tab chain must wrap around.
void TestUnit1::keyboardOrder_data() {
    QTest::addColumn<bool>("allEnabled");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QStringList>("order");

    // Disabled buttons are passed over; of the port buttons only the checked one is visited.
    QTest::newRow("at start") << false << "RadioButton1"
                              << QStringList{"BitBtn4", "TrackBar1",    "BitBtn5",
                                             "BitBtn1", "RadioButton1", "BitBtn4"};
    // With Stop and Save enabled, both join the chain at their own places among the other buttons.
    QTest::newRow("everything enabled, COM3")
        << true << "RadioButton3"
        << QStringList{"BitBtn4", "BitBtn2", "TrackBar1",    "BitBtn_save",
                       "BitBtn5", "BitBtn1", "RadioButton3", "BitBtn4"};
}

void TestUnit1::keyboardOrder() {
    QFETCH(bool, allEnabled);
    QFETCH(QString, port);
    QFETCH(QStringList, order);

    Rig rig;
    TForm1& form = rig.form();
    if (allEnabled) {
        form.BitBtn2->setEnabled(true);
        form.BitBtn_save->setEnabled(true);
    }
    // The port is chosen before the window is shown; Tab enters an exclusive group of radio
    // buttons only at its checked button, so this choice decides which port appears in the chain.
    form.findChild<QRadioButton*>(port)->setChecked(true);
    form.show();
    // Key clicks reach the focus widget only in the active window, so the window is made active
    // and the test waits until it is.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // The first entry is whatever holds focus at start, before any Tab, so the loop below starts
    // at index 1.
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, order);

    // Within the port panel the arrow keys choose the next port, which then takes the Tab stop.
    auto* checked = form.findChild<QRadioButton*>(port);
    checked->setFocus();
    // The Down arrow moves focus to the next radio button in the group, and auto-exclusivity
    // checks it and unchecks the old one.
    QTest::keyClick(checked, Qt::Key_Down);
    QWidget* nextPort = QApplication::focusWidget();
    QVERIFY(nextPort != checked);
    QVERIFY(qobject_cast<QRadioButton*>(nextPort)->isChecked());
    // BitBtn1 comes right before the port in the chain, as both data rows show, so one Tab from it
    // must land on the newly checked port.
    form.BitBtn1->setFocus();
    QTest::keyClick(form.BitBtn1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), nextPort);
}

// Each row names a menu action, the menu that must hold it, its text, shortcut, whether it starts
// enabled, whether it is checkable and whether it has a picture.
void TestUnit1::menu_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("hasPicture");

    const auto row = [](const char* name, const QString& menu, const QString& text,
                        QKeySequence shortcut, bool enabled, bool checkable, bool picture) {
        QTest::newRow(name) << QString::fromLatin1(name) << menu << text << shortcut << enabled
                            << checkable << picture;
    };
    // Ctrl+S belongs to an action that starts disabled; saveShortcutOnlyWhenEnabled checks that
    // the shortcut asks nothing until saving is enabled.
    row("N3", "Файл", "Зберегти як...", QKeySequence(Qt::CTRL | Qt::Key_S), false, false, true);
    row("N4", "Файл", "Вихід", {}, true, false, true);
    // The only checkable item; graphMenuShowsAndHidesGraphWindow ties its check to the graph
    // window being visible.
    row("N8", "Графік", "Показувати", {}, true, true, false);
    row("N10", "Графік", "Очистити", {}, true, false, false);
    // Enabled once a session is recorded: a note of "now" belongs to one.
    row("N_note", "Графік", "Примітка...", QKeySequence(Qt::CTRL | Qt::Key_M), false, false, false);
    // F1 opens help; helpKeyRunsHelpProgramBesideTheProgram presses it on the window itself.
    row("N5", "Довідка", "Довідка з користування", QKeySequence(Qt::Key_F1), true, false, false);
    row("N6", "Довідка", "Про нас...", {}, true, false, false);
    row("N7", "Довідка", "Про програму...", {}, true, false, false);
}

void TestUnit1::menu() {
    QFETCH(QString, name);
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, enabled);
    QFETCH(bool, checkable);
    QFETCH(bool, hasPicture);

    Rig rig;
    auto* action = rig.form().findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(action->isEnabled(), enabled);
    QCOMPARE(action->isCheckable(), checkable);
    // No action starts checked, not even the checkable one, so the graph window starts hidden.
    QVERIFY(!action->isChecked());
    Q_UNUSED(hasPicture); // the pictures are files being drawn; their absence must not break

    // The top-level menus must appear in exactly this order.
    QStringList menus;
    for (QAction* top : rig.form().MainMenu1->actions())
        menus << top->text();
    QCOMPARE(menus, (QStringList{"Файл", "Графік", "Довідка"}));
    QMenu* owner = nullptr;
    // Finds the submenu that holds the action; if none does, owner stays null and the QVERIFY
    // below fails.
    for (QAction* top : rig.form().MainMenu1->actions())
        if (top->menu() && top->menu()->actions().contains(action))
            owner = top->menu();
    QVERIFY(owner);
    QCOMPARE(owner->title(), menu);
}

// The scripted clock starts at 15.12.2026 10:20:30, as these expectations show.
void TestUnit1::statusBarClock() {
    Rig rig;
    // Within one tick of the running clock timer.
    QTRY_COMPARE_WITH_TIMEOUT(rig.form().statusPanel(0)->text(), QStringLiteral("Час 10:20:30"),
                              1000);
    // Compared without waiting once the time has shown, so the date must already be current by
    // then.
    QCOMPARE(rig.form().statusPanel(1)->text(), QStringLiteral("Дата 15.12.2026"));

    // Moving the clock to a new day checks that both panels follow it, with leading zeros: 2
    // January 2027 at 00:00:05.
    rig.clock.set(QDateTime(QDate(2027, 1, 2), QTime(0, 0, 5)));
    QTRY_COMPARE_WITH_TIMEOUT(rig.form().statusPanel(0)->text(), QStringLiteral("Час 00:00:05"),
                              1000);
    QCOMPARE(rig.form().statusPanel(1)->text(), QStringLiteral("Дата 02.01.2027"));
}

// Greek settings write an afternoon marker Windows-1251 lacks: the files take other texts, and the
// status bar says so at start, once, until reading is stopped.
void TestUnit1::settingsTheFilesCannotHoldAreSaidUntilStop() {
    // Only the locale differs from the default rig.
    Rig rig({}, {}, vezha::LocaleFormats::fromLocale(QLocale(QStringLiteral("el_GR"))));
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The pointer is moved away from the window, so no hint covers panel 2 and the notice can show
    // there.
    QCursor::setPos(form.geometry().bottomRight() + QPoint(50, 50));
    QTRY_VERIFY_WITH_TIMEOUT(form.statusPanel(2)->text().contains(QStringLiteral("Windows-1251")),
                             1000);
    // With these settings the date panel shows 2026-12-15, not the dotted form of the default test
    // locale.
    QCOMPARE(rig.form().statusPanel(1)->text(), QStringLiteral("Дата 2026-12-15"));
    // Reading is started and then stopped with Stop, after which the notice must be gone.
    rig.startReading();
    form.BitBtn2->click();
    QTRY_COMPARE_WITH_TIMEOUT(form.statusPanel(2)->text(), QString(), 1000);
}

// One row per kind of target: a control with its own hint, a port button that takes its panel's
// hint, and a label with none, which must leave the panel empty.
void TestUnit1::hintUnderPointer_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("port panel") << "Panel1"
                                << "Вибір COM порта";
    QTest::newRow("port button inherits the panel's hint") << "RadioButton3"
                                                           << "Вибір COM порта";
    QTest::newRow("button") << "BitBtn4"
                            << "Запуск процесу зчитування даних";
    QTest::newRow("label without a hint") << "Label3"
                                          << "";
    QTest::newRow("list") << "Memo3"
                          << "Дані для збереження";
}

void TestUnit1::hintUnderPointer() {
    QFETCH(QString, name);
    QFETCH(QString, hint);

    Rig rig;
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* w = child(&form, name);
    // The pointer goes 3 pixels in from the bottom-right corner, not the centre; for Panel1 (97 ×
    // 130) that is (94, 127), to the right of the port buttons, which end at x = 73, so it rests
    // on the panel itself.
    QCursor::setPos(w->mapToGlobal(QPoint(w->width() - 3, w->height() - 3)));
    // Hints follow hover events delivered later, so the test waits up to a second for the panel to
    // change.
    QTRY_COMPARE_WITH_TIMEOUT(form.statusPanel(2)->text(), hint, 1000);

    // Away from the window nothing is hinted.
    QCursor::setPos(form.geometry().bottomRight() + QPoint(50, 50));
    QTRY_COMPARE_WITH_TIMEOUT(form.statusPanel(2)->text(), QString(), 1000);
}

void TestUnit1::hintShowsOverALastingStatusThatThenReturns_data() {
    QTest::addColumn<QString>("status");
    QTest::newRow("a file followed") << "following";
    QTest::newRow("settings the files cannot hold") << "notice";
}

void TestUnit1::hintShowsOverALastingStatusThatThenReturns() {
    QFETCH(QString, status);
    // A file being followed gives the lasting status in one row, and the Greek settings' notice
    // gives it in the other.
    const bool following = status == QLatin1String("following");
    Rig rig({}, {},
            following ? testLocale()
                      : vezha::LocaleFormats::fromLocale(QLocale(QStringLiteral("el_GR"))));
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint away = form.geometry().bottomRight() + QPoint(50, 50);
    QCursor::setPos(away);
    QLabel* panel = form.statusPanel(2);
    if (following) {
        const QString file = rig.dir.file("followed.grf");
        // The test treats a false result from write as success; the file holds a single record of
        // three lines: date, time and value.
        QVERIFY(!vezha::Cp1251TextFile::write(file, {"15.12.2026", "10:00:00", "1000"},
                                              vezha::Cp1251TextFile::Mode::Truncate));
        // The queued name answers the open dialog instead of a user, so clicking the Open button
        // follows this file.
        rig.prompts.openAnswers.enqueue(file);
        form.BitBtn5->click();
        // The expected status shows the path with the platform's native separators.
        status = QStringLiteral("Стежу за файлом «%1»").arg(QDir::toNativeSeparators(file));
        QTRY_COMPARE_WITH_TIMEOUT(panel->text(), status, 1000);
    } else {
        // The notice's wording is not spelled out here; once it shows, its whole text becomes the
        // status expected to return.
        QTRY_VERIFY_WITH_TIMEOUT(panel->text().contains(QStringLiteral("Windows-1251")), 1000);
        status = panel->text();
    }

    // Points at a control's centre, so the pointer lands on the control itself.
    const auto pointAt = [](const QWidget* w) {
        QCursor::setPos(w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2)));
    };
    pointAt(form.BitBtn5);
    QTRY_COMPARE_WITH_TIMEOUT(panel->text(), QStringLiteral("Відкрити збережені дані"), 1000);
    pointAt(form.RadioButtons[1]);
    QTRY_COMPARE_WITH_TIMEOUT(panel->text(), QStringLiteral("Вибір COM порта"), 1000);
    pointAt(form.Label3); // no hint there: the status is back
    QTRY_COMPARE_WITH_TIMEOUT(panel->text(), status, 1000);
    pointAt(form.Memo3);
    QTRY_COMPARE_WITH_TIMEOUT(panel->text(), QStringLiteral("Дані для збереження"), 1000);
    // Leaving the window must also bring back the lasting status, not an empty panel.
    QCursor::setPos(away);
    QTRY_COMPARE_WITH_TIMEOUT(panel->text(), status, 1000);
}

// Each row sets whether reading runs when closing is attempted and which answer the scripted
// question gets.
void TestUnit1::closeQuestion_data() {
    QTest::addColumn<bool>("reading");
    QTest::addColumn<bool>("answer");
    QTest::newRow("reading, answered No") << true << false;
    QTest::newRow("never started, answered No") << false << false;
    QTest::newRow("reading, answered Yes") << true << true;
}

void TestUnit1::closeQuestion() {
    QFETCH(bool, reading);
    QFETCH(bool, answer);

    Rig rig;
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (reading) {
        rig.startReading();
        QVERIFY(rig.app->loop().isReading());
    }
    // The question is asked while reading goes on; only "Так" stops it.
    bool readingWhenAsked = !reading;
    // whileOpen runs while the question box is open, recording whether reading was still going at
    // that moment.
    rig.prompts.whileOpen = [&] { readingWhenAsked = rig.app->loop().Timer1.isActive(); };
    rig.prompts.questionAnswers.enqueue(answer);

    // close() returns whether the window accepted closing, which must match the scripted answer.
    QCOMPARE(form.close(), answer);

    // Exactly one question is asked, whatever the answer.
    QCOMPARE(rig.prompts.count("question:"), 1);
    QCOMPARE(rig.prompts.asked.last(),
             QStringLiteral("question:Підтвердіть закриття|Ви дійсно хочете закрити програму?"));
    QCOMPARE(readingWhenAsked, reading);
    QCOMPARE(form.isVisible(), !answer);
    // Reading survives only if it was running and the answer was No; all three reading timers must
    // then agree with that.
    const bool readingAfter = reading && !answer;
    QCOMPARE(rig.app->loop().Timer1.isActive(), readingAfter);
    QCOMPARE(rig.app->loop().Timer2.isActive(), readingAfter);
    QCOMPARE(rig.app->loop().Timer3.isActive(), readingAfter);
    if (!answer) { // nothing changed: the buttons are as they were before the question
        QCOMPARE(form.BitBtn2->isEnabled(), reading);
        QVERIFY(!form.BitBtn_save->isEnabled());
        QVERIFY(!form.N3->isEnabled());
    }
}

void TestUnit1::exitControlsAskToClose_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("Вихід button") << "BitBtn1";
    QTest::newRow("Файл > Вихід") << "N4";
}

void TestUnit1::exitControlsAskToClose() {
    QFETCH(QString, control);
    Rig rig;
    rig.form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form()));
    rig.prompts.questionAnswers.enqueue(true);
    // BitBtn1 is a widget and N4 an action; findChild for a QAction returns null for the button's
    // name, so the button is clicked with the mouse instead.
    if (auto* action = rig.form().findChild<QAction*>(control))
        action->trigger();
    else
        QTest::mouseClick(child(&rig.form(), control), Qt::LeftButton);
    // One question is asked, and the queued Yes closes the window.
    QCOMPARE(rig.prompts.count("question:"), 1);
    QVERIFY(!rig.form().isVisible());
}

// Each row is a slider position in seconds and the label text it must produce.
void TestUnit1::intervalLabel_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("label");
    // 59 seconds shows seconds alone; from 60 on, minutes and seconds both show, so 60 gives "1 хв
    // 0 c".
    QTest::newRow("59 s") << 59 << "59 c";
    QTest::newRow("60 s") << 60 << "1 хв 0 c";
    QTest::newRow("3000 s") << 3000 << "50 хв 0 c";
}

void TestUnit1::intervalLabel() {
    QFETCH(int, seconds);
    QFETCH(QString, label);
    Rig rig;
    // Setting the value emits the slider's change signal, which must update both the label and
    // Timer3's interval, in milliseconds: 60 s gives 60000 ms.
    rig.form().TrackBar1->setValue(seconds);
    QCOMPARE(rig.form().Label1->text(), label);
    QCOMPARE(rig.app->loop().Timer3.interval(), seconds * 1000);
}

void TestUnit1::saveShortcutOnlyWhenEnabled() {
    Rig rig;
    TForm1& form = rig.form();
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // At start, neither the shortcut nor a click on the disabled button may ask for a file name.
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QTest::mouseClick(form.BitBtn_save, Qt::LeftButton);
    QCOMPARE(rig.prompts.count("save:"), 0);

    rig.app->session().stopPressed(); // Stop, as closing runs it, enables the save controls
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    // Prompt counts add up over the test: the shortcut makes one, the click a second.
    QCOMPARE(rig.prompts.count("save:"), 1);
    QTest::mouseClick(form.BitBtn_save, Qt::LeftButton);
    QCOMPARE(rig.prompts.count("save:"), 2);
}

void TestUnit1::helpKeyRunsHelpProgramBesideTheProgram() {
    TempDir dir;
    const QString marker = dir.file("ran");
    const QString script = dir.file("help");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A shell script that creates the marker file, so the test can tell that the help program
    // really ran.
    file.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    file.close();
    // Without the owner's execute bit the script could not be started as a program.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Rig rig({}, script);
    rig.form().show();
    QApplication::setActiveWindow(&rig.form());
    QVERIFY(QTest::qWaitForWindowActive(&rig.form()));
    QTest::keyClick(&rig.form(), Qt::Key_F1);
    // The help program runs as a separate process, so the test waits up to five seconds for its
    // marker.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);

    // Without an injected path the program looks beside itself, not in the current folder.
    Rig plain;
    QCOMPARE(plain.form().helpProgram(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/help/help"));
}

void TestUnit1::missingHelpProgramIsReportedWithItsPath() {
    TempDir dir;
    const QString missing = dir.file("help/help");
    Rig rig({}, missing);
    rig.form().N5->trigger();
    // The whole list of prompts must be exactly one error message naming the path as given.
    QCOMPARE(rig.prompts.asked,
             QStringList{"error:Не вдалося запустити програму довідки «" + missing + "»"});
}

void TestUnit1::graphMenuShowsAndHidesGraphWindow() {
    Rig rig;
    TForm1& form = rig.form();
    form.N8->trigger();
    QVERIFY(rig.app->form6().isVisible());
    QVERIFY(form.N8->isChecked());
    form.N8->trigger();
    QVERIFY(!rig.app->form6().isVisible());
    QVERIFY(!form.N8->isChecked());

    // Closed by its title-bar button: the menu follows, and the next choice of the menu shows
    // the window again.
    form.N8->trigger();
    // Closing the graph window itself must uncheck the menu item within 400 ms, and choosing the
    // item again must show the window once more.
    rig.app->form6().close();
    QTRY_VERIFY_WITH_TIMEOUT(!form.N8->isChecked(), 400);
    form.N8->trigger();
    QVERIFY(rig.app->form6().isVisible());
    QVERIFY(form.N8->isChecked());
}

void TestUnit1::readingShowsTemperatureAndBar() {
    Rig rig;
    // Without a working pseudo-terminal no byte could reach the program.
    QVERIFY(rig.pty.isValid());
    TForm1& form = rig.form();
    rig.startReading();

    // 1000 = 0x03E8, one digit per byte; the port drops what came before each reopen, so
    // keep sending as a pyrometer does.
    QTimer sender;
    QObject::connect(&sender, &QTimer::timeout, [&] { rig.pty.write({0x10, 0x23, 0x3E, 0x48}); });
    // Sends every 5 ms until the temperature appears, giving the program up to three seconds to
    // read one.
    sender.start(5);
    QTRY_COMPARE_WITH_TIMEOUT(form.Edit1->text(), QStringLiteral("1000"), 3000);
    // Once a value is read, the bar stands at or above its minimum.
    QVERIFY(form.ProgressBar1->value() >= 40);
    // No error box may appear while the port reads normally.
    QVERIFY(rig.prompts.count("message:") == 0);
}

void TestUnit1::stopEmptiesTemperatureAndBar() {
    Rig rig;
    TForm1& form = rig.form();
    rig.startReading();
    // Values are set by hand first, so that clearing them on Stop can be seen.
    form.Edit1->setText(QStringLiteral("1234"));
    form.ProgressBar1->setValue(70);

    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);

    QCOMPARE(form.Edit1->text(), QString());
    QVERIFY(form.ProgressBar1->value() < form.ProgressBar1->minimum()); // shows empty
    // After Stop, the Stop controls are off and both save controls, the button and N3, are on.
    QVERIFY(!form.BitBtn2->isEnabled());
    QVERIFY(form.BitBtn_save->isEnabled());
    QVERIFY(form.N3->isEnabled());
}

// The bar draws each level once and copies it from then on: what it shows must stay what a plain
// progress bar of the same settings draws, at every level and after a change of its look.
void TestUnit1::activityBarDrawsEachLevelAsAProgressBarDoes() {
    Rig rig;
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ActivityBar* bar = form.ProgressBar1;
    const auto plainBar = plainBarBeside(*bar);
    QProgressBar& plain = *plainBar;
    // Sets the same level on both bars and grabs each; converting both images to one format makes
    // the comparison about pixels, not storage.
    const auto drawsAsPlain = [&](int level) {
        bar->showLevel(level);
        plain.setValue(level);
        const QImage a = bar->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage b = plain.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        return a == b;
    };
    // 62 and 40 come back after other levels, so the second time the bar reuses a picture it drew
    // earlier, and that reuse must still match.
    for (const int level : {40, 62, 72, 80, 62, 40})
        QVERIFY2(drawsAsPlain(level), qPrintable(QString::number(level)));

    // A new palette must not leave pictures drawn with the old colours in use.
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Highlight, Qt::red);
    palette.setColor(QPalette::Window, Qt::yellow);
    bar->setPalette(palette);
    plain.setPalette(palette);
    for (const int level : {62, 72})
        QVERIFY2(drawsAsPlain(level), qPrintable(QStringLiteral("new palette, %1").arg(level)));

    // The disabled look must match as well.
    bar->setEnabled(false);
    plain.setEnabled(false);
    QVERIFY2(drawsAsPlain(62), "disabled");
}

// A new level paints the bar alone: the window beneath it is not filled again each time (some
// fifty times a second while reading), also after the style changes.
void TestUnit1::activityBarRepaintsWithoutTheWindowBehindIt() {
    Rig rig;
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ActivityBar* bar = form.ProgressBar1;
    // Counts paint events per watched object; returning false lets every event go on to be painted
    // as usual.
    struct PaintCount : QObject {
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++counts[object];
            return false;
        }
        QHash<QObject*, int> counts;
    } paints;
    bar->installEventFilter(&paints);
    bar->parentWidget()->installEventFilter(&paints);

    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    fusion->setParent(bar); // a widget does not own its style
    // The first round keeps the window's style, the second switches the bar to Fusion.
    for (const bool newStyle : {false, true}) {
        if (newStyle)
            bar->setStyle(fusion);
        // Paints still pending from setup or the style change are delivered first, so the counts
        // below cover only the new levels.
        QApplication::processEvents();
        paints.counts.clear();
        for (const int level : {72, 40, 62}) { // each unlike the one before
            const int before = paints.counts.value(bar);
            bar->showLevel(level);
            // showPending paints the pending level now instead of at the bar's next timer tick, so
            // each level can be counted alone.
            bar->showPending();
            // Exactly one paint per new level: the bar is painted once each time.
            QCOMPARE(paints.counts.value(bar), before + 1);
        }
        // The window behind the bar received no paint at all in the whole round.
        QCOMPARE(paints.counts.value(bar->parentWidget()), 0);
    }
}

// The position follows every byte, the picture and valueChanged the window's clock: of the
// levels that came between two of its ticks, the last one shows, painted once.
void TestUnit1::activityBarShowsTheLastLevelAtTheClockTick() {
    Rig rig;
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ActivityBar* bar = form.ProgressBar1;
    // Records the bar's value at each paint, so the test sees which levels reached the screen.
    struct PaintedLevels : QObject {
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                levels << static_cast<QProgressBar*>(object)->value();
            return false;
        }
        QList<int> levels;
    } painted;
    // With the bar's timer stopped, nothing paints until the test starts it again; pending events
    // are then flushed so that the watch begins clean.
    form.Timer_bar.stop();
    QApplication::processEvents();
    bar->installEventFilter(&painted);
    QList<int> told;
    // Records every value announced through valueChanged.
    connect(bar, &QProgressBar::valueChanged, [&](int value) { told << value; });

    QList<int> positions;
    // 100 lies above the maximum 80, so the last position is held at 80.
    for (const int level : {62, 72, 45, 100}) { // the last held within the range
        bar->showLevel(level);
        positions << bar->value();
    }
    // value() follows each call at once, even though nothing is painted yet.
    QCOMPARE(positions, (QList<int>{62, 72, 45, 80}));
    QApplication::processEvents();
    // Without a tick nothing is painted and nothing is announced.
    QCOMPARE(painted.levels, QList<int>{});
    QCOMPARE(told, QList<int>{});

    int ticks = 0;
    connect(&form.Timer_bar, &QTimer::timeout, [&] { ++ticks; });
    form.Timer_bar.start();
    // The first tick paints and announces only the last level, 80, not the three levels that came
    // before it.
    QTRY_COMPARE(painted.levels, QList<int>{80});
    QCOMPARE(told, QList<int>{80});
    QTRY_VERIFY(ticks >= 3); // later ticks find nothing new to paint
    QCOMPARE(painted.levels, QList<int>{80});

    // A byte that brings back the level shown paints nothing and tells nothing.
    bar->showLevel(80);
    const int after = ticks;
    QTRY_VERIFY(ticks >= after + 2);
    QCOMPARE(painted.levels, QList<int>{80});
    QCOMPARE(told, QList<int>{80});
}

// A new level repaints only where its picture differs from the one shown: what the window shows
// must still be the new level's whole picture, whichever levels came before, also after the bar
// was painted for another reason (uncovered) or its look changed.
void TestUnit1::activityBarOnScreenIsTheLevelsWholePicture() {
    Rig rig;
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ActivityBar* bar = form.ProgressBar1;
    // The picture a level should have, from a plain progress bar beside it (grabbing the bar
    // itself would paint it whole); hidden behind the bar so that it is not on screen.
    const auto plainBar = plainBarBeside(*bar);
    QProgressBar& plain = *plainBar;
    // The plain bar lies under the bar at the same place, so the window's pixels there are the
    // bar's own.
    plain.stackUnder(bar);
    // Reads back the window's pixels where the bar sits, showing what painting left there;
    // grabbing the widget would repaint it whole.
    const auto onScreen = [&] {
        const QPoint at = bar->mapTo(&form, QPoint(0, 0));
        return form.screen()
            ->grabWindow(form.winId(), at.x(), at.y(), bar->width(), bar->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // Levels rise and fall in turn, so each new picture differs from the one before it in its own
    // way.
    const QList<int> levels{40, 72, 62, 72, 40, 62, 80, 45, 62};
    for (int i = 0; i < levels.size(); ++i) {
        const int level = levels[i];
        // At step 5 the top half of the bar is marked for repainting, as if something had
        // uncovered it.
        if (i == 5)
            bar->update(bar->rect().adjusted(0, 0, 0, -bar->height() / 2)); // uncovered in part
        // At step 7 both bars get a new highlight colour, so the stored pictures are out of date.
        if (i == 7) {
            QPalette palette = bar->palette();
            palette.setColor(QPalette::Highlight, Qt::darkGreen);
            bar->setPalette(palette);
            plain.setPalette(palette);
        }
        bar->showLevel(level); // painted at the clock's next tick
        plain.setValue(level);
        const QImage expected = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Painting waits for the bar's next tick, so the test polls until the screen matches.
        QTRY_VERIFY2(onScreen() == expected,
                     qPrintable(QStringLiteral("level %1, step %2").arg(level).arg(i)));
    }
}

void TestUnit1::portFailureIsReportedOnceWithPortName() {
    TempDir missing;
    QProcessEnvironment env;
    // COM5 is mapped to a path that does not exist, so opening the port fails.
    env.insert(QStringLiteral("VEZHA_COM5"), missing.file("no-such-device"));
    Rig rig(env);
    TForm1& form = rig.form();
    // Index 4 is COM5, the port whose path leads nowhere.
    form.RadioButtons[4]->setChecked(true);
    rig.startReading();
    // A value put there by hand shows that the failure leaves the displayed temperature as it was.
    form.Edit1->setText(QStringLiteral("777"));

    QTRY_COMPARE_WITH_TIMEOUT(rig.prompts.count("message:"), 1, 2000);
    // With the box, every timer of reading is off: no reopen is left to fail and say it again.
    QVERIFY(rig.pollingOff());
    // Pending events are delivered, and still no second message may appear.
    QCoreApplication::processEvents();
    QCOMPARE(rig.prompts.count("message:"), 1);
    QVERIFY(rig.prompts.asked.last().startsWith("message:Помилка відкриття порту COM5"));
    QVERIFY(!rig.app->loop().isReading());
    // Reading has stopped, yet the Stop button stays enabled.
    QVERIFY(form.BitBtn2->isEnabled());
    QCOMPARE(form.Edit1->text(), QStringLiteral("777"));
}

void TestUnit1::memoScrollsToNewLines() {
    Rig rig;
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // 500 lines arrive in one append and one more alone, making 501 rows.
    QStringList many;
    for (int i = 0; i < 500; ++i)
        many << QString::number(i);
    rig.app->display().append(many);
    rig.app->display().append(QStringLiteral("last"));
    QCOMPARE(form.Memo3->model()->rowCount(), 501);
    QApplication::processEvents();
    const QModelIndex last = form.Memo3->model()->index(500, 0);
    // After events are processed, the last row, index 500, must be at least partly in view.
    QVERIFY(form.Memo3->viewport()->rect().intersects(form.Memo3->visualRect(last)));
    QCOMPARE(last.data().toString(), QStringLiteral("last"));

    // Clearing the display empties the list view too.
    rig.app->display().clear();
    QCOMPARE(form.Memo3->model()->rowCount(), 0);
}

void TestUnit1::memoShowsTheEndOfAnOpenedFile() {
    Rig rig;
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList records;
    // 200 records of three lines each: date, time and value, with the time one second apart.
    for (int i = 0; i < 200; ++i)
        records << "15.12.2026" << QTime(10, 0).addSecs(i).toString("HH:mm:ss") << "1000";
    const QString file = rig.dir.file("many.grf");
    QVERIFY(!vezha::Cp1251TextFile::write(file, records, vezha::Cp1251TextFile::Mode::Truncate));
    rig.prompts.openAnswers.enqueue(file);
    form.BitBtn5->click();
    const QAbstractItemModel* model = form.Memo3->model();
    // The list then holds 204 rows, and the last one, index 203, must come fully into view, which
    // may happen only after events are processed, hence the polling.
    QCOMPARE(model->rowCount(), 204);
    const QModelIndex endLine = model->index(203, 0);
    QTRY_VERIFY(form.Memo3->viewport()->rect().contains(form.Memo3->visualRect(endLine)));
}

void TestUnit1::enterPressesTheFocusedButton() {
    Rig rig;
    TForm1& form = rig.form();
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.BitBtn4); // the data button has it at start
    // Return and Enter each press the focused data button; each press must lead to one more save
    // prompt, 1 and then 2.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(form.BitBtn4, key);
        QCOMPARE(rig.prompts.count("save:"), key == Qt::Key_Return ? 1 : 2);
    }
}

void TestUnit1::clickingTheCheckedPortKeepsReading() {
    Rig rig;
    TForm1& form = rig.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    rig.startReading();
    QVERIFY(rig.app->loop().isReading());

    // Clicking the checked port, and pressing Space on it, change nothing: reading goes on and
    // Stop stays enabled.
    QTest::mouseClick(form.RadioButtons[0], Qt::LeftButton); // already checked
    form.RadioButtons[0]->setFocus();
    QTest::keyClick(form.RadioButtons[0], Qt::Key_Space);
    QVERIFY(rig.app->loop().isReading());
    QVERIFY(form.BitBtn2->isEnabled());

    // Choosing another port stops reading and disables Stop.
    QTest::mouseClick(form.RadioButtons[1], Qt::LeftButton); // a change of port
    QVERIFY(!rig.app->loop().isReading());
    QVERIFY(!form.BitBtn2->isEnabled());
}

void TestUnit1::statusPanelsFitTheirTexts_data() {
    QTest::addColumn<vezha::LocaleFormats>("locale");
    QTest::newRow("24 hours") << testLocale();
    // Full day and month names with a 12-hour time and AM/PM make both panel texts longer than in
    // the default row.
    QTest::newRow("AM/PM and a long date")
        << vezha::LocaleFormats{QStringLiteral("dddd, MMMM d, yyyy"),
                                QStringLiteral(","),
                                QStringLiteral("h:mm:ss AP"),
                                QStringLiteral(":"),
                                QStringLiteral("AM"),
                                QStringLiteral("PM")};
}

void TestUnit1::statusPanelsFitTheirTexts() {
    QFETCH(vezha::LocaleFormats, locale);
    Rig rig({}, {}, locale);
    TForm1& form = rig.form();
    // 23:58:58 makes the 12-hour row show PM with a two-digit hour, and its date has a long month
    // name.
    rig.clock.set(QDateTime(QDate(2026, 9, 30), QTime(23, 58, 58)));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Waits until a clock tick has written the set time.
    QTRY_VERIFY(form.statusPanel(0)->text().contains(QStringLiteral("58")));
    int right = 0;
    // Panels 0 and 1 must each fit their text and be at least 75 and 100 wide, placed edge to edge
    // from x = 0.
    for (int i = 0; i < 2; ++i) {
        const QLabel* panel = form.statusPanel(i);
        QVERIFY2(panel->width() >= panel->sizeHint().width(), qPrintable(panel->text()));
        QVERIFY(panel->width() >= (i == 0 ? 75 : 100));
        QCOMPARE(panel->x(), right);
        right += panel->width();
    }
    // Panel 2 starts where panel 1 ends and reaches the bar's last pixel.
    QCOMPARE(form.statusPanel(2)->x(), right);
    QCOMPARE(form.statusPanel(2)->geometry().right(), form.StatusBar1->width() - 1);
}

// room is added to the first text's size hint to give the least width: 20 leaves spare width, 0
// just enough, and −10 less than the text needs.
void TestUnit1::statusPanelWidthIsTheTextsWhereItNeedsMore_data() {
    QTest::addColumn<int>("room"); // the least width against the first text's own need
    QTest::newRow("room to spare") << 20;
    QTest::newRow("just enough") << 0;
    QTest::newRow("too little") << -10;
}

// Texts of one shape are measured once: whatever the digits, a panel is never narrower than its
// text needs, and never wider than its least width when the text fits.
void TestUnit1::statusPanelWidthIsTheTextsWhereItNeedsMore() {
    QFETCH(int, room);
    QLabel panel;
    // The frame and indent count toward the size hint, so the least width includes them.
    panel.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel.setIndent(2);
    panel.setText(QStringLiteral("Час 11:11:11"));
    // With room −10 the least width is 10 short of the text, so the expected width is the text's
    // own hint.
    const int least = panel.sizeHint().width() + room;
    StatusPanelWidth width;
    // The digits change while the shape stays the same; since the result is checked against each
    // text's own hint, any width remembered for the shape must never be narrower than what a new
    // text needs.
    for (const char* time : {"11:11:11", "00:00:00", "18:48:08", "11:11:11", "09:59:59"}) {
        panel.setText(QStringLiteral("Час ") + QLatin1String(time));
        QCOMPARE(width.of(panel, least), std::max(least, panel.sizeHint().width()));
    }
    // A longer text of another shape must be measured anew.
    panel.setText(QStringLiteral("Час 11:11:11 пп")); // another shape
    QCOMPARE(width.of(panel, least), std::max(least, panel.sizeHint().width()));
}

void TestUnit1::portPanelFrameShowsOnAllSides() {
    Rig rig;
    rig.form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form()));
    // The pixel at the panel's centre serves as the colour of its inside.
    const QImage picture = rig.form().Panel1->grab().toImage();
    const QColor inside = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    const int w = picture.width(), h = picture.height();
    // The middle of each of the four edges must differ from the inside colour, so a frame is drawn
    // on every side.
    for (const QPoint edge :
         {QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1)})
        QVERIFY2(picture.pixelColor(edge) != inside,
                 qPrintable(QStringLiteral("no frame at %1,%2").arg(edge.x()).arg(edge.y())));
}

// QTEST_MAIN creates the application and runs every private slot in turn; the moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestUnit1)
#include "tst_Unit1.moc"
