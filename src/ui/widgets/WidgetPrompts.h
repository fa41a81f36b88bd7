#pragma once

#include "Prompts.h"

#include <QPointer>

class QMessageBox;
class QWidget;

// The person's answers through real dialogs and message boxes, owned by `parent`. Questions and
// file dialogs wait for their answer; error and message boxes are shown and left open while the
// program goes on.
class WidgetPrompts final : public vezha::Prompts {
public:
    explicit WidgetPrompts(QWidget* parent);
    // The window the dialogs and boxes belong to, once it exists.
    void setOwner(QWidget* owner) { parent_ = owner; }

    std::optional<QString> saveFileName(const QString& proposedName,
                                        const QString& filter) override;
    std::optional<QString> openFileName(const QString& filter) override;
    bool warningYesNo(const QString& text) override;
    bool questionYesNo(const QString& title, const QString& text) override;
    void error(const QString& text, const QString& details) override;
    void message(const QString& text, const QString& details) override;
    void portMessage(const QString& text, const QString& details) override;
    void closePortMessage() override;
    std::optional<vezha::AlarmLimits> alarmLimits(const vezha::AlarmLimits& current) override;
    std::optional<QString> noteText(const QString& moment) override;

private:
    QPointer<QWidget> parent_;
    QPointer<QMessageBox> portBox_;
};
