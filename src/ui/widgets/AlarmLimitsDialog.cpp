/*
 * Builds the alarm-limits dialog from a given AlarmLimits and reads the fields back into one. The
 * upper and lower limits are text fields, where an empty field means no limit. The hysteresis and
 * the two time spans are spin boxes, and the sound is a check box. limits() starts from the limits
 * the dialog was built with, so any setting without a field here is passed through unchanged.
 * accept() checks the assembled limits with AlarmLimits::problem(); when that returns text, it
 * shows the text in a dark-red label and keeps the dialog open. The widgets are public and carry
 * object names, so they can be found or driven from outside.
 */
#include "AlarmLimitsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A missing limit gives an empty field that shows the placeholder. The validator limits typing to
// whole numbers from 0 to highestDegrees, and it is parented to the edit so it is deleted with it.
QLineEdit* limitField(const std::optional<int>& value, QWidget* parent) {
    auto* edit = new QLineEdit(value ? QString::number(*value) : QString(), parent);
    edit->setValidator(new QIntValidator(0, vezha::AlarmLimits::highestDegrees, edit));
    edit->setPlaceholderText(QStringLiteral("вимкнено"));
    return edit;
}

// Seconds; 0, shown as "вимкнено", is no alarm.
QSpinBox* spellField(const std::optional<std::chrono::seconds>& value, const char* name,
                     QWidget* parent) {
    // The special value text replaces the display only at the minimum, 0, so 0 reads as off. The
    // range tops out at longestSpell, in whole seconds, and a missing span starts at 0.
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(0, int(vezha::AlarmLimits::longestSpell.count()));
    spin->setSpecialValueText(QStringLiteral("вимкнено"));
    spin->setSuffix(QStringLiteral(" с"));
    spin->setValue(value ? int(value->count()) : 0);
    return spin;
}

// Reverses spellField: 0 goes back to nullopt, and 30 gives 30 seconds.
std::optional<std::chrono::seconds> spellOf(const QSpinBox* spin) {
    return spin->value() > 0 ? std::optional(std::chrono::seconds(spin->value())) : std::nullopt;
}

// An empty field is a limit switched off.
std::optional<int> limitOf(const QLineEdit* edit) {
    // The text is trimmed before parseDegrees reads it, so spaces around a number do not reach it.
    return vezha::AlarmLimits::parseDegrees(edit->text().trimmed());
}

} // namespace

// current_ keeps the limits as given so that limits() can start from them.
AlarmLimitsDialog::AlarmLimitsDialog(const vezha::AlarmLimits& current, QWidget* parent)
    : QDialog(parent), current_(current) {
    setObjectName(QStringLiteral("AlarmLimitsDialog"));
    setWindowTitle(QStringLiteral("Межі сигналізації"));

    Edit_high = limitField(current.high, this);
    Edit_high->setObjectName(QStringLiteral("Edit_high"));
    Edit_low = limitField(current.low, this);
    Edit_low->setObjectName(QStringLiteral("Edit_low"));
    SpinEdit_hysteresis = new QSpinBox(this);
    SpinEdit_hysteresis->setObjectName(QStringLiteral("SpinEdit_hysteresis"));
    SpinEdit_hysteresis->setRange(0, vezha::AlarmLimits::highestDegrees);
    SpinEdit_hysteresis->setValue(current.hysteresis);
    SpinEdit_silent = spellField(current.silentAfter, "SpinEdit_silent", this);
    SpinEdit_noTarget = spellField(current.noTargetAfter, "SpinEdit_noTarget", this);
    CheckBox_sound = new QCheckBox(QStringLiteral("Звуковий сигнал"), this);
    CheckBox_sound->setObjectName(QStringLiteral("CheckBox_sound"));
    CheckBox_sound->setChecked(current.sound);
    Label_problem = new QLabel(this);
    Label_problem->setObjectName(QStringLiteral("Label_problem"));
    // Changes only the window-text colour of the label's own palette. The label stays hidden until
    // accept() finds a problem.
    QPalette warning = Label_problem->palette();
    warning.setColor(QPalette::WindowText, Qt::darkRed);
    Label_problem->setPalette(warning);
    Label_problem->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Верхня межа, °C:"), Edit_high);
    form->addRow(QStringLiteral("Нижня межа, °C:"), Edit_low);
    form->addRow(QStringLiteral("Гістерезис, °C:"), SpinEdit_hysteresis);
    form->addRow(QStringLiteral("Пірометр мовчить довше ніж:"), SpinEdit_silent);
    form->addRow(QStringLiteral("Нічого в полі зору довше ніж:"), SpinEdit_noTarget);
    form->addRow(CheckBox_sound);
    auto* note = new QLabel(QStringLiteral("Порожнє поле — межу вимкнено. Сигнал зникає, коли "
                                           "температура повертається в межі на гістерезис."),
                            this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &AlarmLimitsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AlarmLimitsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(Label_problem);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

vezha::AlarmLimits AlarmLimitsDialog::limits() const {
    vezha::AlarmLimits limits = current_; // what the dialog does not show stays as it was
    limits.high = limitOf(Edit_high);
    limits.low = limitOf(Edit_low);
    limits.hysteresis = SpinEdit_hysteresis->value();
    limits.silentAfter = spellOf(SpinEdit_silent);
    limits.noTargetAfter = spellOf(SpinEdit_noTarget);
    limits.sound = CheckBox_sound->isChecked();
    return limits;
}

void AlarmLimitsDialog::accept() {
    // limits() is read afresh here, so the check sees the fields exactly as they are when OK is
    // pressed.
    const QString problem = limits().problem();
    if (!problem.isEmpty()) {
        // The problem text is shown with its first letter capitalised and a full stop added, so "x
        // is below y" becomes "X is below y.".
        Label_problem->setText(problem.left(1).toUpper() + problem.mid(1) + QLatin1Char('.'));
        Label_problem->show();
        // Returning without calling QDialog::accept keeps the dialog open with the fields as
        // typed.
        return;
    }
    QDialog::accept();
}
