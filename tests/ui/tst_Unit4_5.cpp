// The information windows: created once, shown without being modal, hidden by Закрити, opened
// from the help menu of the main window.
#include "AppRig.h"
#include "ContactSettings.h"
#include "Unit1.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Each test gets a fresh AppRig from init and loses it in cleanup, so window state such as
// visibility never carries over from one test to the next.
class TestUnit4_5 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowSettings_data();
    void windowSettings();
    void shownTwiceIsTheSameWindowAndClosesByButton_data();
    void shownTwiceIsTheSameWindowAndClosesByButton();
    void windowsTexts();
    void mailLink();

private:
    std::unique_ptr<AppRig> rig_;
    // These three raw pointers point into the current rig's application and dangle once cleanup
    // has reset it.
    TForm1* form1_ = nullptr;
    TForm4* form4_ = nullptr;
    TForm5* form5_ = nullptr;
};

void TestUnit4_5::init() {
    // Builds a fresh application before each test and shows only the main window, so
    // windowSettings can expect both information windows to start hidden.
    rig_ = std::make_unique<AppRig>();
    form1_ = &rig_->app->form1();
    form4_ = &rig_->app->form4();
    form5_ = &rig_->app->form5();
    form1_->show();
    // Waiting until the window is exposed gives the main window a real frame geometry, which the
    // centring check compares against.
    QVERIFY(QTest::qWaitForWindowExposed(form1_));
}

void TestUnit4_5::cleanup() {
    // Resetting the rig destroys the application and its forms, so the form pointers must not be
    // used again until init runs.
    rig_.reset();
}

void TestUnit4_5::windowSettings_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("minimize");
    // The expected size is checked as the current, minimum and maximum size at once, and only the
    // Form5 row expects a minimize button.
    QTest::newRow("Form4") << "Form4"
                           << "Про програму..." << QSize(380, 369) << false;
    QTest::newRow("Form5") << "Form5"
                           << "Інформація про нас..." << QSize(546, 396) << true;
}

void TestUnit4_5::windowSettings() {
    QFETCH(QString, form);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(bool, minimize);
    // The row's form name picks the widget: any name other than Form4 falls to Form5. The
    // static_cast gives both arms of the conditional the same type.
    QWidget* w = form == "Form4" ? static_cast<QWidget*>(form4_) : form5_;
    QVERIFY(!w->isVisible());
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->size(), size);
    // Equal minimum and maximum sizes, together with the missing maximize hint, leave the window
    // no way to change size.
    QCOMPARE(w->minimumSize(), size);
    QCOMPARE(w->maximumSize(), size);
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), minimize);
}

void TestUnit4_5::shownTwiceIsTheSameWindowAndClosesByButton_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    // Each row pairs a menu action's object name with the window it opens: N6 opens Form5 and N7
    // opens Form4.
    QTest::newRow("Про нас...") << "N6"
                                << "Form5";
    QTest::newRow("Про програму...") << "N7"
                                     << "Form4";
}

void TestUnit4_5::shownTwiceIsTheSameWindowAndClosesByButton() {
    QFETCH(QString, item);
    QFETCH(QString, form);
    QWidget* w = form == "Form4" ? static_cast<QWidget*>(form4_) : form5_;
    // The action is looked up by object name under the main window; findChild gives null if no
    // child has that name.
    auto* action = form1_->findChild<QAction*>(item);

    action->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!w->isModal());
    // No modal widget may be active, so the main window stays usable while the information window
    // is open.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // Centred on the main window.
    QVERIFY((w->frameGeometry().center() - form1_->frameGeometry().center()).manhattanLength() <=
            2);

    // Triggering again while the window is shown must not open a second one, so exactly one
    // visible top-level window may carry its title.
    action->trigger();
    int shown = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        shown += top->isVisible() && top->windowTitle() == w->windowTitle();
    QCOMPARE(shown, 1);

    // Clicking Button1 only hides the window. Triggering the action afterwards shows the same
    // widget w again.
    QTest::mouseClick(w->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(form1_->isVisible());
    action->trigger();
    QVERIFY(w->isVisible());
}

void TestUnit4_5::windowsTexts() {
    // Collects the texts of all non-empty labels under a window, so each expected line is found by
    // content, whatever label holds it and in whatever order.
    const auto texts = [](QWidget* w) {
        QStringList out;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                out << l->text();
        return out;
    };
    const QStringList about = texts(form4_);
    for (const char* text : {"Версія v1.2", "Програма призначена для зчитування і збереження",
                             "даних з пам'яті пірометра", "20.12.2006"})
        QVERIFY2(about.contains(QString::fromUtf8(text)), text);
    QCOMPARE(form4_->findChild<QPushButton*>("Button1")->text(), QStringLiteral("Закрити"));
    QCOMPARE(form4_->findChild<QPushButton*>("Button1")->geometry(), QRect(288, 328, 75, 25));
    QCOMPARE(form4_->Image1->geometry(), QRect(16, 8, 345, 169));

    // The last two expected lines come from ContactSettings, so this check follows whatever those
    // constants hold.
    const QStringList us = texts(form5_);
    for (const char* text : {"Побажання і зауваження відправляйте", "на електронну адресу",
                             ContactSettings::makerLine2, ContactSettings::shownContactAddress})
        QVERIFY2(us.contains(QString::fromUtf8(text)), text);
    QCOMPARE(form5_->Button1->geometry(), QRect(456, 352, 75, 25));
    QCOMPARE(form5_->Image1->geometry(), QRect(0, 0, 185, 401));
    QCOMPARE(form5_->Image2->geometry(), QRect(272, 24, 161, 103));
    QCOMPARE(form5_->Label8->pos(), QPoint(80, 155));
    // Underline, blue text and the pointing-hand cursor make Label8 look like a link; mailLink
    // checks what clicking it does.
    QVERIFY(form5_->Label8->font().underline());
    QCOMPARE(form5_->Label8->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QCOMPARE(form5_->Label8->cursor().shape(), Qt::PointingHandCursor);
}

void TestUnit4_5::mailLink() {
    // The link is mailto: followed by the ContactSettings address and an empty query, so an
    // address a gives mailto:a?.
    QCOMPARE(TForm5::mailLink().toString(),
             QStringLiteral("mailto:") + ContactSettings::mailLinkAddress + QStringLiteral("?"));
    // Without a mail program nothing is shown.
    form5_->show();
    QTest::mouseClick(form5_->Label8, Qt::LeftButton);
    // The click must neither ask anything through the rig's prompts nor leave a modal window open.
    QVERIFY(rig_->prompts.asked.isEmpty());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

QTEST_MAIN(TestUnit4_5)
#include "tst_Unit4_5.moc"
