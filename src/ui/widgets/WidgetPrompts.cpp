#include "WidgetPrompts.h"

#include "AlarmLimitsDialog.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>

#include <memory>

namespace {

// The title of Вежа's own boxes.
const QString kBoxTitle = QStringLiteral("Вежа");

// A path has no spaces to wrap at, so a long one ran off the box's edge: it may break after each
// separator, and a very long word anywhere. The breaks are invisible.
QString wrappable(const QString& text) {
    constexpr qsizetype longestUnbroken = 40;
    constexpr QChar zeroWidthSpace(0x200B);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype run = 0;
    for (const QChar c : text) {
        out += c;
        run = c.isSpace() ? 0 : run + 1;
        if (c == u'/' || c == u'\\' || run >= longestUnbroken) {
            out += zeroWidthSpace;
            run = 0;
        }
    }
    return out;
}

QMessageBox* makeBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                     const QString& details, QMessageBox::StandardButtons buttons,
                     QWidget* parent) {
    auto* box = new QMessageBox(icon, title, wrappable(text), buttons, parent);
    box->setTextFormat(Qt::PlainText);
    if (buttons.testFlag(QMessageBox::No))
        box->setEscapeButton(QMessageBox::No);
    if (!details.isEmpty()) {
        box->setDetailedText(details);
        // Long lines of the details wrap instead of scrolling sideways.
        if (auto* edit = box->findChild<QTextEdit*>()) {
            edit->setLineWrapMode(QTextEdit::WidgetWidth);
            edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
    }
    return box;
}

bool askYesNo(QMessageBox::Icon icon, const QString& title, const QString& text,
              QMessageBox::StandardButton defaultButton, QWidget* parent) {
    std::unique_ptr<QMessageBox> box(
        makeBox(icon, title, text, {}, QMessageBox::Yes | QMessageBox::No, parent));
    box->setDefaultButton(defaultButton);
    return box->exec() == QMessageBox::Yes;
}

// Shown without waiting for it: the box may come from a timer's handler, and a box that waited
// would hold that timer (recording, the reopen cycle) until someone pressed OK.
QMessageBox* tell(QMessageBox::Icon icon, const QString& text, const QString& details,
                  QWidget* parent) {
    QMessageBox* box = makeBox(icon, kBoxTitle, text, details, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

// The file dialog with Вежа's own filter names (not followed by their patterns a second time),
// large enough for its columns to read.
std::optional<QString> runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                     const QString& title, const QString& proposedName,
                                     const QString& filter) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    // Вежа asks its own question about existing files, with its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // A folder alone (ending in "/") is where the dialog opens, with no name proposed.
    if (proposedName.endsWith(QLatin1Char('/')))
        dialog.setDirectory(proposedName);
    else if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    dialog.resize(760, 460);
    if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = files->header();
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString name = dialog.selectedFiles().constFirst();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace

WidgetPrompts::WidgetPrompts(QWidget* parent) : parent_(parent) {}

std::optional<QString> WidgetPrompts::saveFileName(const QString& proposedName,
                                                   const QString& filter) {
    return runFileDialog(parent_, QFileDialog::AcceptSave, QStringLiteral("Зберегти як"),
                         proposedName, filter);
}

std::optional<QString> WidgetPrompts::openFileName(const QString& filter) {
    return runFileDialog(parent_, QFileDialog::AcceptOpen, QStringLiteral("Відкрити"), QString(),
                         filter);
}

bool WidgetPrompts::warningYesNo(const QString& text) {
    // A warning asks before data is lost: Enter must not be the answer that loses it.
    return askYesNo(QMessageBox::Warning, QStringLiteral("Попередження"), text, QMessageBox::No,
                    parent_);
}

bool WidgetPrompts::questionYesNo(const QString& title, const QString& text) {
    return askYesNo(QMessageBox::Question, title, text, QMessageBox::Yes, parent_);
}

void WidgetPrompts::error(const QString& text, const QString& details) {
    tell(QMessageBox::Critical, text, details, parent_);
}

void WidgetPrompts::message(const QString& text, const QString& details) {
    tell(QMessageBox::NoIcon, text, details, parent_);
}

// Outages of a cable that comes and goes must not stack boxes that outlive them.
void WidgetPrompts::portMessage(const QString& text, const QString& details) {
    closePortMessage();
    portBox_ = tell(QMessageBox::NoIcon, text, details, parent_);
}

void WidgetPrompts::closePortMessage() {
    if (portBox_)
        portBox_->close();
}

std::optional<vezha::AlarmLimits> WidgetPrompts::alarmLimits(const vezha::AlarmLimits& current) {
    AlarmLimitsDialog dialog(current, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.limits();
}

std::optional<QString> WidgetPrompts::noteText(const QString& moment) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(QStringLiteral("Примітка"));
    dialog.setLabelText(QStringLiteral("Примітка до %1:").arg(moment));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setOkButtonText(QStringLiteral("Додати"));
    dialog.setCancelButtonText(QStringLiteral("Скасувати"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
