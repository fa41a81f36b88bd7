#pragma once

#include "recording/Prompts.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A person's answers, queued in advance, and a record of everything that was asked.
// An unexpected question fails the test through `unexpected` (answering No / cancel).
class ScriptedPrompts final : public vezha::Prompts {
public:
    // Answers, consumed in order per kind of question.
    QQueue<std::optional<QString>> saveAnswers; // nullopt = cancel
    QQueue<std::optional<QString>> openAnswers;
    QQueue<bool> warningAnswers;
    QQueue<bool> questionAnswers;

    // What was asked, in order: "save:<proposed>", "open", "warning:<text>",
    // "question:<title>|<text>", "error:<text>", "message:<text>".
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

    int count(const QString& prefix) const;

private:
    void open();
};
