#pragma once

#include <QString>

class QDateTime;

class Application;
class ScriptedPrompts;

// The documentation's picture of notes: two notes pinned through the graph's context menu to
// moments of the demo cycle shown, with the readout naming one of them. Saves the graph window.
class NotePictures {
public:
    static void take(Application& app, ScriptedPrompts& prompts, const QString& folder);

private:
    // A right click at `moment` on the chart, the menu's "Примітка..." with `text` for an answer.
    static void note(Application& app, ScriptedPrompts& prompts, const QDateTime& moment,
                     double temperature, const QString& text);
};
