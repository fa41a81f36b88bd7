#pragma once

#include "Application.h"
#include "ScriptedPrompts.h"
#include "SteadyDevice.h"

#include <QProcessEnvironment>
#include <memory>

class TForm1;
class TForm6;

// The program as it runs, built through the application with a scripted person and a fixed
// locale so that every run reads the same texts. The port sends a steady 1000 unless the real one
// is asked for (then VEZHA_COMn in `environment` says which device COMn is).
struct Windows {
    enum class Port { Steady, Real };
    explicit Windows(Port port = Port::Steady,
                     std::optional<QProcessEnvironment> environment = std::nullopt);

    // Shows the main and the graph windows and lets them settle.
    void show();
    // The name every save or open dialog answers from now on.
    void answerSave(const QString& name);
    void answerOpen(const QString& name);
    int errors() const;

    ScriptedPrompts prompts;
    SteadyDevice steady;
    std::unique_ptr<Application> app;
    TForm1* form1 = nullptr;
    TForm6* form6 = nullptr;
};

vezha::LocaleFormats benchLocale();
