#pragma once

#include "AlarmLimits.h"

#include <QString>
#include <optional>

namespace vezha {

// What the logic asks a person. The windows answer with real dialogs and message boxes; tests
// script the answers. A question or a file dialog may run a nested event loop (timers keep firing
// meanwhile), so it is never asked from a timer's handler. `error` and `message` only tell: they
// return at once and leave the box open, so they may come from anywhere.
class Prompts {
public:
    virtual ~Prompts() = default;

    // Save dialog proposing `proposedName` (may be empty; a folder alone, ending in "/", is where
    // it opens). nullopt when cancelled. The dialog itself asks nothing about existing files.
    // `filter` is in Qt's notation.
    virtual std::optional<QString> saveFileName(const QString& proposedName,
                                                const QString& filter) = 0;
    // Open dialog. nullopt when cancelled.
    virtual std::optional<QString> openFileName(const QString& filter) = 0;
    // Warning box with Yes and No; Escape counts as No.
    virtual bool warningYesNo(const QString& text) = 0;
    // Question box with Yes and No under a title.
    virtual bool questionYesNo(const QString& title, const QString& text) = 0;
    // Error box with OK; `details` is the longer explanation (file, reason). Does not wait.
    virtual void error(const QString& text, const QString& details = {}) = 0;
    // Plain box without icon, with OK. Does not wait.
    virtual void message(const QString& text, const QString& details = {}) = 0;
    // The box about the port, plain like `message`: at most one is shown, a new one taking the
    // place of the one before. Does not wait.
    virtual void portMessage(const QString& text, const QString& details) = 0;
    // The connection is back: the port's box, if one is open, goes.
    virtual void closePortMessage() = 0;
    // The dialog of the alarm limits, showing `current`; nullopt when cancelled. Whoever shows no
    // such dialog cancels it.
    virtual std::optional<AlarmLimits> alarmLimits(const AlarmLimits& current) {
        (void)current;
        return std::nullopt;
    }

    // The short text of a note pinned to `moment` (its date and time as shown); nullopt when
    // cancelled. Whoever shows no such dialog cancels it.
    virtual std::optional<QString> noteText(const QString& moment) {
        (void)moment;
        return std::nullopt;
    }

    // The warning before a file of the chosen name is written over, wherever that happens.
    static QString overwriteQuestion() {
        return QStringLiteral("Файл з таким іменем вже існує, якщо продовжити то дані "
                              "перезапишуться. Продовжити?");
    }
};

} // namespace vezha
