#pragma once

#include <QString>

class Application;
class ScriptedPrompts;
class TForm6;

// The documentation's picture of the rate of change: a furnace heating at about 6 °C a minute,
// opened from a data file, with the statistics line giving the view's least-squares rate and the
// rate now; then the context menu that sets the span of the rate now. Saves the graph window.
class RatePictures {
public:
    static void take(Application& app, ScriptedPrompts& prompts, const QString& scratch,
                     const QString& folder);

private:
    // The context menu open on the same view at its "Швидкість зараз", the spans it offers.
    static void rateMenu(TForm6& form6, const QString& folder);
};
