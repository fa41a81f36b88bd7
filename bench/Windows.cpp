#include "Windows.h"

#include <QCoreApplication>
#include <QLocale>

vezha::LocaleFormats benchLocale() {
    return vezha::LocaleFormats::fromLocale(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
}

Windows::Windows(Port port, std::optional<QProcessEnvironment> environment) {
    TForm1Services services;
    services.prompts = &prompts;
    if (port == Port::Quiet)
        services.device = &silent;
    services.locale = benchLocale();
    services.environment = std::move(environment);
    form1 = std::make_unique<TForm1>(services);
    form4 = std::make_unique<TForm4>(form1.get());
    form5 = std::make_unique<TForm5>(form1.get());
    form6 = std::make_unique<TForm6>(form1->graph(), form1->formats(), form1->clock());
    form1->setWindows(form4.get(), form5.get(), form6.get());
}

void Windows::show() {
    form1->show();
    form1->N8Click(); // the graph window, as the menu shows it
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
