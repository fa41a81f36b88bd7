// The real dialogs and boxes that answer the logic's questions: which answer Enter gives, boxes
// that do not hold the program up, long texts that stay inside the box, and the file dialogs'
// filters. Offscreen; a timer plays the person.
#include "AppRig.h"
#include "RecordingSession.h"
#include "WidgetPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

#include <functional>

namespace {

// Runs `act` on the dialog once it is up, from the event loop the dialog itself runs.
void whenShown(std::function<void(QWidget*)> act) {
    // The timer has no parent and ticks every 20 ms. A modal dialog runs its own event loop, so
    // this timer keeps firing while the code under test waits inside that dialog.
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        QWidget* dialog = QApplication::activeModalWidget();
        // A modal widget that is not yet visible is skipped, so act never gets a half-shown
        // dialog; the next tick tries again.
        if (!dialog || !dialog->isVisible())
            return;
        // The timer is stopped and scheduled for deletion before act runs, so act is called only
        // once. deleteLater keeps the timer alive while this handler is still running on it.
        poll->deleteLater();
        poll->stop();
        act(dialog);
    });
    poll->start();
}

QString longPath() {
    QString path;
    for (int i = 0; i < 8; ++i)
        path += QStringLiteral("/папка-з-довгою-назвою-номер-%1").arg(i);
    // Eight folders of 30 characters each, plus a 130-character file name, give a path of 370
    // characters. This is far wider than any box should grow.
    return path + QStringLiteral("/Дані_") + QString(120, u'x') + QStringLiteral(".txt");
}

} // namespace

class TestWidgetPrompts : public QObject {
    Q_OBJECT
private slots:
    // Native dialogs are not Qt widgets, so activeModalWidget and findChild could not reach them.
    // whenShown and the child lookups need Qt's own dialogs.
    void init() { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    // Whatever openBoxes still returns is deleted, so the next test's box count starts from zero.
    void cleanup() { qDeleteAll(openBoxes()); }

    void enterGivesTheSafeAnswer_data();
    void enterGivesTheSafeAnswer();
    void errorBoxDoesNotWait_data();
    void errorBoxDoesNotWait();
    void longTextStaysInsideTheBox();
    void fileDialogFiltersShowTheirNamesOnce_data();
    void fileDialogFiltersShowTheirNamesOnce();
    void noteDialogNamesTheMomentAndGivesTheText();
};

void TestWidgetPrompts::enterGivesTheSafeAnswer_data() {
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("answer");
    // Enter must give No to the overwrite warning, which leaves the file as it is, and Yes to the
    // close question.
    QTest::newRow("overwrite warning: No") << true << false;
    QTest::newRow("close question: Yes") << false << true;
}

void TestWidgetPrompts::enterGivesTheSafeAnswer() {
    QFETCH(bool, warning);
    QFETCH(bool, answer);
    QWidget owner;
    owner.show();
    WidgetPrompts prompts(&owner);
    // whenShown is armed before the call that waits for an answer; Return then presses whichever
    // button the box made default.
    whenShown([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    const QString text = QStringLiteral("Файл з таким іменем вже існує, якщо продовжити то дані "
                                        "перезапишуться. Продовжити?");
    const bool given = warning ? prompts.warningYesNo(text)
                               : prompts.questionYesNo(QStringLiteral("Підтвердіть закриття"),
                                                       QStringLiteral("Закрити?"));
    QCOMPARE(given, answer);
}

void TestWidgetPrompts::errorBoxDoesNotWait_data() {
    QTest::addColumn<bool>("error");
    QTest::newRow("error") << true;
    QTest::newRow("message") << false;
}

void TestWidgetPrompts::errorBoxDoesNotWait() {
    QFETCH(bool, error);
    QWidget owner;
    owner.show();
    WidgetPrompts prompts(&owner);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    // The box comes from a timer's handler, as a failing record step's does.
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        // Only the first tick raises the box, and later ticks just count. More than 20 ticks prove
        // the timer kept running while the box was open.
        if (++ticks != 1)
            return;
        if (error)
            prompts.error(QStringLiteral("Не вдалося записати файл"), QStringLiteral("деталі"));
        else
            prompts.message(QStringLiteral("Помилка відкриття порту COM1"), {});
    });
    timer.start();
    QTRY_VERIFY(ticks > 20); // the timer goes on while the box is open
    const QList<QMessageBox*> boxes = openBoxes();
    // Exactly one box may be open, so no later tick stacked a second one.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->windowTitle(), QStringLiteral("Вежа"));
    // The box must still block input to other windows, even though it does not hold up the caller.
    QVERIFY(boxes.first()->isModal() || boxes.first()->windowModality() != Qt::NonModal);
    boxes.first()->button(QMessageBox::Ok)->click();
    // The box goes away only once the event loop has handled the click, so the check retries until
    // the list is empty.
    QTRY_VERIFY(openBoxes().isEmpty());
}

void TestWidgetPrompts::longTextStaysInsideTheBox() {
    QWidget owner;
    owner.show();
    WidgetPrompts prompts(&owner);
    const QString details =
        QStringLiteral("Пристрій: ") + longPath() +
        QStringLiteral("\nПорт зайнятий іншою програмою. Закрийте її і спробуйте знову.\n"
                       "sudo usermod -aG dialout $USER");
    prompts.error(
        QStringLiteral("Не вдалося записати файл «%1»: ім'я файлу задовге").arg(longPath()),
        details);
    // error returns without waiting, so the test polls for the box to appear instead of arming
    // whenShown.
    QTRY_COMPARE(openBoxes().size(), 1);
    QMessageBox* box = openBoxes().first();
    const QRect screen = box->screen()->availableGeometry();
    QVERIFY2(box->width() <= screen.width(), qPrintable(QString::number(box->width())));

    // QMessageBox gives its main text label the object name qt_msgbox_label.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QVERIFY(label->geometry().right() < box->width());
    // heightForWidth gives the height the wrapped text needs at the label's width. A result taller
    // than the label means lines are hidden.
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
             "the text is cut off at the bottom");

    // The details, once shown, wrap instead of scrolling sideways.
    for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::ActionRole)
            button->click();
    // Clicking the ActionRole button opens the details. The first QTextEdit in the box holds them.
    auto* edit = box->findChild<QTextEdit*>();
    QVERIFY(edit);
    QTRY_VERIFY(edit->isVisible());
    // A horizontal scroll maximum of 0 means no line is wider than the view, so the long path was
    // wrapped.
    QCOMPARE(edit->horizontalScrollBar()->maximum(), 0);
    // The details must come through unchanged, newlines included.
    QCOMPARE(edit->toPlainText(), details);
}

void TestWidgetPrompts::fileDialogFiltersShowTheirNamesOnce_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("names");
    // The save dialog must list two filter names and the open dialog one, each exactly as written
    // and only once.
    QTest::newRow("save") << true
                          << QStringList{QStringLiteral("Текстовий документ"),
                                         QStringLiteral("Файл даних (.grf)")};
    QTest::newRow("open") << false << QStringList{QStringLiteral("Файл даних(*.grf)")};
}

void TestWidgetPrompts::fileDialogFiltersShowTheirNamesOnce() {
    QFETCH(bool, save);
    QFETCH(QStringList, names);
    QWidget owner;
    owner.show();
    WidgetPrompts prompts(&owner);
    QStringList shown;
    QSize size;
    whenShown([&](QWidget* dialog) {
        // fileTypeCombo is the object name of the filter combo in Qt's file dialog. Without it,
        // shown stays empty and the comparison fails.
        if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
        size = dialog->size();
        // Rejecting the dialog makes the prompt give no file name, which the first check expects.
        qobject_cast<QDialog*>(dialog)->reject();
    });
    const auto answer = save ? prompts.saveFileName(QStringLiteral("Дані 15.12.2026"),
                                                    vezha::RecordingSession::saveFilter())
                             : prompts.openFileName(vezha::RecordingSession::openFilter());
    QVERIFY(!answer);
    QCOMPARE(shown, names);
    // The dialog's size is taken while it is shown, before it is rejected.
    QVERIFY2(size.width() >= 700, "too narrow for its columns");
}

// The text typed and Enter give the note; Escape gives none. The moment is named in the dialog.
void TestWidgetPrompts::noteDialogNamesTheMomentAndGivesTheText() {
    QWidget owner;
    owner.show();
    WidgetPrompts prompts(&owner);
    QString label;
    // The texts of all labels are joined, so the moment can be found in any of them.
    whenShown([&label](QWidget* dialog) {
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            label += l->text();
        auto* edit = dialog->findChild<QLineEdit*>();
        QVERIFY(edit);
        edit->setText(QStringLiteral("двері відчинено")); // typed: QTest types only Latin keys
        // Return in the line edit accepts the dialog with the text set just above.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // noteText waits inside the dialog's own loop until whenShown has filled in and accepted it.
    const std::optional<QString> text = prompts.noteText(QStringLiteral("15.12.2026 10:20:30"));
    QVERIFY(text);
    QCOMPARE(*text, QStringLiteral("двері відчинено"));
    QVERIFY2(label.contains(QStringLiteral("15.12.2026 10:20:30")), qPrintable(label));

    // A new poll is armed for the second dialog, because the first poll deleted itself after one
    // use. Escape cancels, and noteText gives no value.
    whenShown([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QVERIFY(!prompts.noteText(QStringLiteral("15.12.2026 10:20:31")));
}

QTEST_MAIN(TestWidgetPrompts)
#include "tst_WidgetPrompts.moc"
