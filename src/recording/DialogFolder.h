#pragma once

#include <QString>

namespace vezha {

class UserSettings;

// Where the session's set-up and save dialogs open. On Linux, in the current folder, as they
// always have. On Windows a program started from the Start menu has no folder of the user's as
// its current one (and its own, under Program Files, takes no files from a user without
// administrator rights): there they open in the user's Documents the first time, then in the
// folder last chosen, kept for the user between runs.
class DialogFolder {
public:
    enum class Rule { CurrentFolder, DocumentsThenLastUsed };
    static Rule platformRule();
    static QString documentsFolder(); // the user's, as the system names it

    explicit DialogFolder(Rule rule = Rule::CurrentFolder, QString documents = {});
    // This system's rule, with the user's Documents.
    static DialogFolder forThisSystem();

    // Where the folder last chosen is kept; without it, only for as long as this object lives.
    void keepIn(UserSettings* settings) { settings_ = settings; }

    // The name to propose: `name` in the folder the dialog should open in. A name that already
    // has a folder of its own (a session's) stays as it is. An empty name gives the folder alone,
    // ending in "/".
    QString proposed(const QString& name) const;
    // A person chose `fileName` in a dialog: its folder is where the next dialog opens.
    void chosen(const QString& fileName);

private:
    QString folder() const;

    Rule rule_;
    QString documents_;
    UserSettings* settings_ = nullptr;
    QString last_;
};

} // namespace vezha
