#pragma once

#include "Prompts.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A person's answers, queued in advance, and a record of everything that was asked. For tests,
// the benchmark and the documentation's pictures. A question nobody scripted is answered with
// the fallbacks below, which by default cancel and say No.
class ScriptedPrompts final : public vezha::Prompts {
public:
    // Answers, consumed in order per kind of question.
    QQueue<std::optional<QString>> saveAnswers; // nullopt = cancel
    QQueue<std::optional<QString>> openAnswers;
    QQueue<bool> warningAnswers;
    QQueue<bool> questionAnswers;
    QQueue<std::optional<vezha::AlarmLimits>> alarmLimitsAnswers; // nullopt = cancel
    QQueue<std::optional<QString>> noteAnswers;                   // nullopt = cancel

    // When the queue of its kind is empty: the save dialog's answer made from the proposed
    // name, the open dialog's answer, and Yes (or No) to every question.
    std::function<std::optional<QString>(const QString& proposedName)> saveFallback;
    std::optional<QString> openFallback;
    bool yesWhenUnscripted = false;
    // Error and message boxes are also written to standard error (a benchmark that meets one has
    // measured nothing).
    bool echoBoxes = false;

    // What was asked, in order: "save:<proposed>", "open", "warning:<text>",
    // "question:<title>|<text>", "error:<text>", "message:<text>", "alarmLimits",
    // "note:<moment>".
    QStringList asked;
    QStringList errorDetails;
    QStringList lastFilters;

    // Runs inside each prompt, as a nested event loop would: lets a test fire timers meanwhile.
    std::function<void()> whileOpen;

    std::optional<QString> saveFileName(const QString& proposedName,
                                        const QString& filter) override;
    std::optional<QString> openFileName(const QString& filter) override;
    bool warningYesNo(const QString& text) override;
    bool questionYesNo(const QString& title, const QString& text) override;
    void error(const QString& text, const QString& details) override;
    void message(const QString& text, const QString& details) override;
    // Told as a message ("message:<text>"); the box counts as open until closed.
    void portMessage(const QString& text, const QString& details) override;
    void closePortMessage() override;
    // Cancelled unless an answer is queued.
    std::optional<vezha::AlarmLimits> alarmLimits(const vezha::AlarmLimits& current) override;
    // Cancelled unless an answer is queued.
    std::optional<QString> noteText(const QString& moment) override;
    bool portBoxOpen = false;
    int portBoxesClosed = 0;

    int count(const QString& prefix) const;

private:
    void open();
    void echo(const QString& what) const;
};
