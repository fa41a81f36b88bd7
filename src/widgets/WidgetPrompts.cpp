/*
 * Answers the Prompts questions with Qt file dialogs and message boxes parented to the owner
 * window. runBox builds each box and runs it modally, waiting for the person. A cancelled file
 * dialog becomes no answer, and any button but Yes becomes false.
 */
#include "WidgetPrompts.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

namespace {

QString applicationTitle() {
    return QGuiApplication::applicationDisplayName();
}

// The box lives on the stack, and exec() blocks until it closes, returning the standard button
// that was pressed.
int runBox(QMessageBox::Icon icon, const QString& title, const QString& text,
           const QString& details, QMessageBox::StandardButtons buttons, QWidget* parent) {
    QMessageBox box(icon, title, text, buttons, parent);
    // For a Yes/No box, Enter picks Yes, while Escape or closing the window gives No.
    if (buttons.testFlag(QMessageBox::No)) {
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    }
    // When details are given, they sit behind the box's details button.
    if (!details.isEmpty())
        box.setDetailedText(details);
    return box.exec();
}

} // namespace

WidgetPrompts::WidgetPrompts(QWidget* parent) : parent_(parent) {}

// parent_ is a QPointer, so if the owner is destroyed the parent is null and the dialog opens
// without one.
std::optional<QString> WidgetPrompts::saveFileName(const QString& proposedName,
                                                   const QString& filter) {
    // Вежа asks its own question about existing files, with its own words.
    const QString name =
        QFileDialog::getSaveFileName(parent_, QStringLiteral("Зберегти як"), proposedName, filter,
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    // Cancelling the dialog returns an empty name, which is reported as no answer.
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> WidgetPrompts::openFileName(const QString& filter) {
    const QString name =
        QFileDialog::getOpenFileName(parent_, QStringLiteral("Відкрити"), QString(), filter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

// Escape and closing the box both count as No here.
bool WidgetPrompts::warningYesNo(const QString& text) {
    return runBox(QMessageBox::Warning, QStringLiteral("Попередження"), text, {},
                  QMessageBox::Yes | QMessageBox::No, parent_) == QMessageBox::Yes;
}

bool WidgetPrompts::questionYesNo(const QString& title, const QString& text) {
    return runBox(QMessageBox::Question, title, text, {}, QMessageBox::Yes | QMessageBox::No,
                  parent_) == QMessageBox::Yes;
}

// The title is the application's display name, the same as in message().
void WidgetPrompts::error(const QString& text, const QString& details) {
    runBox(QMessageBox::Critical, applicationTitle(), text, details, QMessageBox::Ok, parent_);
}

void WidgetPrompts::message(const QString& text, const QString& details) {
    runBox(QMessageBox::NoIcon, applicationTitle(), text, details, QMessageBox::Ok, parent_);
}
