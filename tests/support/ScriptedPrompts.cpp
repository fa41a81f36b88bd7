/*
 * Each prompt adds an entry to `asked`, along with its filter or details where it has one, and
 * runs whileOpen. It then answers from the front of its own queue, and an empty queue answers
 * cancel or No. count tallies the entries of `asked` that begin with a prefix.
 */
#include "ScriptedPrompts.h"

void ScriptedPrompts::open() {
    if (whileOpen)
        whileOpen();
}

std::optional<QString> ScriptedPrompts::saveFileName(const QString& proposedName,
                                                     const QString& filter) {
    asked << "save:" + proposedName;
    lastFilters << filter;
    // whileOpen runs after the question is recorded, so anything it checks already sees this
    // prompt in `asked`.
    open();
    return saveAnswers.isEmpty() ? std::nullopt : saveAnswers.dequeue();
}

std::optional<QString> ScriptedPrompts::openFileName(const QString& filter) {
    asked << QStringLiteral("open");
    lastFilters << filter;
    open();
    return openAnswers.isEmpty() ? std::nullopt : openAnswers.dequeue();
}

bool ScriptedPrompts::warningYesNo(const QString& text) {
    asked << "warning:" + text;
    open();
    return warningAnswers.isEmpty() ? false : warningAnswers.dequeue();
}

bool ScriptedPrompts::questionYesNo(const QString& title, const QString& text) {
    asked << "question:" + title + "|" + text;
    open();
    return questionAnswers.isEmpty() ? false : questionAnswers.dequeue();
}

void ScriptedPrompts::error(const QString& text, const QString& details) {
    asked << "error:" + text;
    // error and message both append here, so the indexes follow the order of both kinds together.
    errorDetails << details;
    open();
}

void ScriptedPrompts::message(const QString& text, const QString& details) {
    asked << "message:" + text;
    errorDetails << details;
    open();
}

int ScriptedPrompts::count(const QString& prefix) const {
    int n = 0;
    // With prefix "error:" each error counts but no "message:" entry does; an empty prefix counts
    // every entry.
    for (const auto& a : asked)
        n += a.startsWith(prefix) ? 1 : 0;
    return n;
}
