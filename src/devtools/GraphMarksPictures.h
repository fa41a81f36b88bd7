#pragma once

#include <QString>

class Application;
class ScriptedPrompts;

// The documentation's pictures of what the graph marks: readings beyond its value range on the
// edges, with the readout naming one, and an outage that breaks the line. Each opens a data file
// of its own through the open button, as a person would, and saves the graph window.
class GraphMarksPictures {
public:
    // Writes the data files into `scratch` and the pictures into `folder`; `prompts` answers
    // the open dialog.
    static void take(Application& app, ScriptedPrompts& prompts, const QString& scratch,
                     const QString& folder);

private:
    static void openFile(Application& app, ScriptedPrompts& prompts, const QString& name);
};
