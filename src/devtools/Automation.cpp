/*
 * Drives the running program from a script of commands. The constructor reads the script into
 * `lines_` and starts a 50 ms watch for modal dialogs. `runNext` takes one line, and `run` carries
 * it out and queues the next line, except `wait` and `wait-text`, which schedule their own. The
 * `answer` commands only queue an `Answer`. `answerDialog` then spends those answers on dialogs as
 * they appear, and `checkText` polls a control's text. `fail` stops both watches, reports once and
 * ends the event loop with `failureExitCode`.
 */
#include "Automation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <cstdio>

namespace {

// Flushed at once, so that a test reading standard error sees the line even when the program exits
// right after it.
void report(const QString& text) {
    std::fputs(("automation: " + text + "\n").toUtf8().constData(), stderr);
    std::fflush(stderr);
}

// Any other kind of widget yields an empty string, so `wait-text` on it can only match empty text.
QString textOf(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return {};
}

} // namespace

Automation::Automation(const QString& scriptPath, QWidget& mainWindow) : window_(mainWindow) {
    // The dialogs to answer must be Qt's own, whatever desktop the test runs on.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);

    dialogWatch_.setInterval(50);
    connect(&dialogWatch_, &QTimer::timeout, this, &Automation::answerDialog);
    textWatch_.setInterval(50);
    connect(&textWatch_, &QTimer::timeout, this, &Automation::checkText);

    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The failure waits for the first turn of the event loop, so that the `exit()` in `fail`
        // meets a running loop.
        QTimer::singleShot(0, this, [this, scriptPath] {
            fail(QStringLiteral("cannot read the script %1").arg(scriptPath));
        });
        return;
    }
    // Counts every line, blank and `#` lines included, so reported numbers match the script file.
    int number = 0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        ++number;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines_.emplace_back(number, line);
    }
    dialogWatch_.start();
    QTimer::singleShot(0, this, &Automation::runNext);
}

void Automation::runNext() {
    if (failed_ || next_ >= lines_.size())
        return;
    // `next_` moves on before the command runs, so each line runs at most once.
    const auto& [number, line] = lines_[next_++];
    lineNumber_ = number;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList words = line.split(space);
    // `rest` is everything after the command word, so a path with spaces survives: "save-answer
    // /tmp/a b.grf" gives "/tmp/a b.grf".
    run(words, line.mid(words.first().size()).trimmed());
}

void Automation::run(const QStringList& words, const QString& rest) {
    const QString& command = words.first();
    if (command == QLatin1String("save-answer") && !rest.isEmpty()) {
        answers_.enqueue({Answer::Kind::Save, rest});
    } else if (command == QLatin1String("open-answer") && !rest.isEmpty()) {
        answers_.enqueue({Answer::Kind::Open, rest});
    } else if (command == QLatin1String("answer") && (words.size() == 2 || words.size() == 3)) {
        // "answer yes 500" queues a Box answer of "yes" after 500 ms; a delay that is not a number
        // gives 0.
        answers_.enqueue(
            {Answer::Kind::Box, words.at(1), words.size() == 3 ? words.at(2).toInt() : 0});
    } else if (command == QLatin1String("menu") && words.size() == 2) {
        auto* action = window_.findChild<QAction*>(words.at(1));
        if (!action)
            return fail(QStringLiteral("no menu item %1").arg(words.at(1)));
        if (!action->isEnabled())
            return fail(QStringLiteral("menu item %1 is disabled").arg(words.at(1)));
        action->trigger();
    } else if (command == QLatin1String("click") && words.size() == 2) {
        auto* button = window_.findChild<QAbstractButton*>(words.at(1));
        if (!button)
            return fail(QStringLiteral("no button %1").arg(words.at(1)));
        if (!button->isVisible() || !button->isEnabled())
            return fail(QStringLiteral("button %1 is disabled or hidden").arg(words.at(1)));
        // A dialog the click opens runs its own loop in here; the watch answers it meanwhile.
        button->click();
    } else if (command == QLatin1String("wait") && words.size() == 2) {
        // The timer, not the common step at the end, moves on to the next line.
        QTimer::singleShot(words.at(1).toInt(), this, &Automation::runNext);
        return;
    } else if (command == QLatin1String("wait-text") && (words.size() == 3 || words.size() == 4)) {
        textControl_ = words.at(1);
        textWanted_ = words.at(2);
        const int timeout = words.size() == 4 ? words.at(3).toInt() : 10000;
        textDeadline_ = QDateTime::currentMSecsSinceEpoch() + timeout;
        textWatch_.start();
        // Checked once at once, so text already shown passes without waiting a tick.
        checkText();
        return;
    } else {
        return fail(QStringLiteral("cannot understand the command"));
    }
    // The next line runs on a later turn of the loop, so events this command posted are handled
    // first.
    QTimer::singleShot(0, this, &Automation::runNext);
}

void Automation::checkText() {
    // A check that comes after the watch was stopped does nothing.
    if (!textWatch_.isActive())
        return;
    const auto* control = window_.findChild<QWidget*>(textControl_);
    // A control that is not found counts as showing empty text.
    const QString shown = control ? textOf(control) : QString();
    if (shown == textWanted_) {
        textWatch_.stop();
        QTimer::singleShot(0, this, &Automation::runNext);
    } else if (QDateTime::currentMSecsSinceEpoch() > textDeadline_) {
        textWatch_.stop();
        fail(QStringLiteral("%1 shows \"%2\", not \"%3\"").arg(textControl_, shown, textWanted_));
    }
}

void Automation::answerDialog() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (failed_ || !dialog || !dialog->isVisible())
        return;
    auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
    auto* box = qobject_cast<QMessageBox*>(dialog);
    const bool saving = fileDialog && fileDialog->acceptMode() == QFileDialog::AcceptSave;
    const QString what =
        fileDialog ? QStringLiteral("%1 dialog proposing \"%2\"")
                         .arg(saving ? QStringLiteral("save") : QStringLiteral("open"),
                              fileDialog->selectedFiles().value(0))
        : box ? QStringLiteral("box \"%1\": \"%2\"")
                    .arg(box->windowTitle(), QString(box->text()).remove(QChar(0x200B)))
              : QStringLiteral("window \"%1\"").arg(dialog->windowTitle());
    if (answers_.isEmpty())
        return fail(QStringLiteral("unexpected %1").arg(what));
    // A delayed answer leaves the dialog on screen for a while, for a test to look at it.
    if (dialog != seenDialog_) {
        seenDialog_ = dialog;
        seenSince_.start();
    }
    // The delay counts from the first tick that saw this dialog; with "answer yes 500" the click
    // comes on the first 50 ms tick at or after 500 ms.
    if (seenSince_.elapsed() < answers_.head().afterMs)
        return;
    const Answer answer = answers_.dequeue();

    const Answer::Kind fileKind = saving ? Answer::Kind::Save : Answer::Kind::Open;
    // An answer whose kind does not fit the dialog falls through to the failure below.
    if (fileDialog && answer.kind == fileKind) {
        report(QStringLiteral("%1 -> %2").arg(what, answer.value));
        // Typed into the name box, which has the focus, so selectFile() would not change it.
        auto* name = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            return fail(QStringLiteral("the file dialog has no name box"));
        name->setText(answer.value);
        // The dialog's own Save or Open button, as a person would press it.
        const auto* buttons = fileDialog->findChild<QDialogButtonBox*>();
        QAbstractButton* accept =
            buttons ? buttons->button(saving ? QDialogButtonBox::Save : QDialogButtonBox::Open)
                    : nullptr;
        if (!accept || !accept->isEnabled())
            return fail(
                QStringLiteral("the dialog offers no button to accept %1").arg(answer.value));
        accept->click();
        return;
    }
    if (box && answer.kind == Answer::Kind::Box) {
        const QMessageBox::StandardButton which =
            answer.value == QLatin1String("yes")  ? QMessageBox::Yes
            : answer.value == QLatin1String("no") ? QMessageBox::No
            : answer.value == QLatin1String("ok") ? QMessageBox::Ok
                                                  : QMessageBox::NoButton;
        if (QAbstractButton* button = box->button(which)) {
            report(QStringLiteral("%1 -> %2").arg(what, answer.value));
            button->click();
            return;
        }
    }
    fail(QStringLiteral("%1 cannot be answered with \"%2\"").arg(what, answer.value));
}

void Automation::fail(const QString& why) {
    // Only the first failure is reported and exits; later calls return at once.
    if (failed_)
        return;
    failed_ = true;
    dialogWatch_.stop();
    textWatch_.stop();
    report(QStringLiteral("line %1: %2").arg(lineNumber_).arg(why));
    // Leaves every loop, a dialog's too; none opened later will wait for anyone.
    QCoreApplication::exit(failureExitCode);
}
