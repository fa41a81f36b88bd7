/*
 * Builds the application with scripted prompts, a fixed Ukrainian locale and, unless the real port
 * is asked for, the steady device, then lets a benchmark show and steer its windows.
 */
#include "Windows.h"

#include "Unit1.h"
#include "Unit6.h"

#include <QAction>
#include <QCoreApplication>
#include <QLocale>

vezha::LocaleFormats benchLocale() {
    return vezha::LocaleFormats::fromLocale(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
}

Windows::Windows(Port port, std::optional<QProcessEnvironment> environment) {
    prompts.yesWhenUnscripted = true;
    prompts.echoBoxes = true;
    AppServices services;
    services.prompts = &prompts;
    // With Port::Real no device is set, so the services keep their default.
    if (port == Port::Steady)
        services.device = &steady;
    services.locale = benchLocale();
    services.environment = std::move(environment);
    app = std::make_unique<Application>(std::move(services));
    form1 = &app->form1();
    form6 = &app->form6();
}

void Windows::show() {
    form1->show();
    // This menu action opens the graph window, and five event passes give both windows time to
    // settle.
    form1->N8->trigger(); // the graph window, as the menu shows it
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void Windows::answerSave(const QString& name) {
    // The name is captured by value, so the answer stays valid after the caller's string is gone.
    prompts.saveFallback = [name](const QString&) { return std::optional<QString>(name); };
}

void Windows::answerOpen(const QString& name) {
    prompts.openFallback = name;
}

int Windows::errors() const {
    return prompts.count(QStringLiteral("error:"));
}
