#pragma once

#include "AlarmLimits.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// "Межі сигналізації": the upper and the lower limit (an empty field is no limit), the
// hysteresis, how long the pyrometer may be silent or see nothing (0: never an alarm) and the
// sound. OK is refused, with the reason under the fields, while the limits
// make no sense.
class AlarmLimitsDialog final : public QDialog {
    Q_OBJECT
public:
    AlarmLimitsDialog(const vezha::AlarmLimits& current, QWidget* parent = nullptr);

    vezha::AlarmLimits limits() const;

    QLineEdit* Edit_high = nullptr;
    QLineEdit* Edit_low = nullptr;
    QSpinBox* SpinEdit_hysteresis = nullptr;
    QSpinBox* SpinEdit_silent = nullptr;
    QSpinBox* SpinEdit_noTarget = nullptr;
    QCheckBox* CheckBox_sound = nullptr;
    QLabel* Label_problem = nullptr;

    void accept() override;

private:
    vezha::AlarmLimits current_;
};
