/*
 * Every prompt records its question in `asked` under a kind prefix, runs the `whileOpen` hook,
 * then takes the next queued answer of its kind or a fallback. The save dialog falls back to
 * `saveFallback`, the open dialog to `openFallback`, and yes/no questions to `yesWhenUnscripted`.
 * Alarm limits and notes fall back to cancel. Errors and messages take no answer: their details
 * are kept and, with `echoBoxes` set, written to standard error.
 */
#include "ScriptedPrompts.h"

#include <utility>

#include <cstdio>

// Runs after the question is recorded and before the answer is taken, so a hook sees the question
// in `asked` and can still queue its answer.
void ScriptedPrompts::open() {
    if (whileOpen)
        whileOpen();
}

std::optional<QString> ScriptedPrompts::saveFileName(const QString& proposedName,
                                                     const QString& filter) {
    asked << "save:" + proposedName;
    lastFilters << filter;
    open();
    if (!saveAnswers.isEmpty())
        return saveAnswers.dequeue();
    // With no fallback set, the dialog counts as cancelled.
    return saveFallback ? saveFallback(proposedName) : std::nullopt;
}

std::optional<QString> ScriptedPrompts::openFileName(const QString& filter) {
    asked << QStringLiteral("open");
    lastFilters << filter;
    open();
    // With both the queue and `openFallback` empty, the result is nullopt, that is, cancel.
    return openAnswers.isEmpty() ? openFallback : openAnswers.dequeue();
}

bool ScriptedPrompts::warningYesNo(const QString& text) {
    asked << "warning:" + text;
    open();
    return warningAnswers.isEmpty() ? yesWhenUnscripted : warningAnswers.dequeue();
}

bool ScriptedPrompts::questionYesNo(const QString& title, const QString& text) {
    asked << "question:" + title + "|" + text;
    open();
    return questionAnswers.isEmpty() ? yesWhenUnscripted : questionAnswers.dequeue();
}

void ScriptedPrompts::echo(const QString& what) const {
    if (echoBoxes)
        std::fprintf(stderr, "%s\n", qPrintable(what));
}

void ScriptedPrompts::error(const QString& text, const QString& details) {
    asked << "error:" + text;
    // The entry just recorded, followed by the details.
    echo(asked.last() + ' ' + details);
    errorDetails << details;
    open();
}

void ScriptedPrompts::message(const QString& text, const QString& details) {
    asked << "message:" + text;
    echo(asked.last() + ' ' + details);
    errorDetails << details;
    open();
}

void ScriptedPrompts::portMessage(const QString& text, const QString& details) {
    message(text, details);
    portBoxOpen = true;
}

void ScriptedPrompts::closePortMessage() {
    // A close counts only while a box is open, so a second close in a row adds nothing.
    if (std::exchange(portBoxOpen, false))
        ++portBoxesClosed;
}

// Counts by prefix; for example, count("message:") includes port messages, because they are
// recorded as messages.
int ScriptedPrompts::count(const QString& prefix) const {
    int n = 0;
    for (const auto& a : asked)
        n += a.startsWith(prefix) ? 1 : 0;
    return n;
}

std::optional<vezha::AlarmLimits> ScriptedPrompts::alarmLimits(const vezha::AlarmLimits&) {
    asked << QStringLiteral("alarmLimits");
    open();
    return alarmLimitsAnswers.isEmpty() ? std::nullopt : alarmLimitsAnswers.dequeue();
}

std::optional<QString> ScriptedPrompts::noteText(const QString& moment) {
    asked << "note:" + moment;
    open();
    return noteAnswers.isEmpty() ? std::nullopt : noteAnswers.dequeue();
}
