#pragma once

#include <QString>
#include <optional>

namespace vezha {

// What the logic asks a person. The windows answer with real dialogs and message boxes; tests
// script the answers. Each call may run a nested event loop: timers keep firing meanwhile.
class Prompts {
public:
    virtual ~Prompts() = default;

    // Save dialog proposing `proposedName` (may be empty). nullopt when cancelled. The dialog
    // itself asks nothing about existing files. `filter` is in Qt's notation.
    virtual std::optional<QString> saveFileName(const QString& proposedName,
                                                const QString& filter) = 0;
    // Open dialog. nullopt when cancelled.
    virtual std::optional<QString> openFileName(const QString& filter) = 0;
    // Warning box with Yes and No; Escape counts as No.
    virtual bool warningYesNo(const QString& text) = 0;
    // Question box with Yes and No under a title.
    virtual bool questionYesNo(const QString& title, const QString& text) = 0;
    // Error box with OK; `details` is the longer explanation (file, reason).
    virtual void error(const QString& text, const QString& details = {}) = 0;
    // Plain box without icon, with OK.
    virtual void message(const QString& text, const QString& details = {}) = 0;
};

} // namespace vezha
