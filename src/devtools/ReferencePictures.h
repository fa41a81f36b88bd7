#pragma once

#include <QString>

class Application;
class ScriptedPrompts;

// The documentation's picture of a reference run: today's firing opened, a good run of the same
// process compared with it, the readout on a reading off the reference.
namespace ReferencePictures {
void take(Application& app, ScriptedPrompts& prompts, const QString& scratch,
          const QString& folder);
}
