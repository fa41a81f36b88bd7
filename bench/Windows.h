#pragma once

#include "AutoPrompts.h"
#include "SilentDevice.h"
#include "Unit1.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QProcessEnvironment>
#include <memory>

// The program's four windows as Project1 makes them, with a scripted person and a fixed locale
// so that every run reads the same texts. The port is a quiet one unless the real one is asked
// for (then VEZHA_COMn in `environment` says which device COMn is).
struct Windows {
    enum class Port { Quiet, Real };
    explicit Windows(Port port = Port::Quiet,
                     std::optional<QProcessEnvironment> environment = std::nullopt);

    // Shows the main and the graph windows and lets them settle.
    void show();

    AutoPrompts prompts;
    SilentDevice silent;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm4> form4;
    std::unique_ptr<TForm5> form5;
    std::unique_ptr<TForm6> form6;
};

vezha::LocaleFormats benchLocale();
