#include "Unit1.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "widgets/Automation.h"
#include "widgets/ScreenshotTour.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // No display name: on X11 Qt would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("Вежа"));
    // Qt's own dialogs (the file dialog's columns, its file types) speak Ukrainian in every
    // locale; dates and times written to files still follow the regional settings.
    QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine));

    // Standard buttons and dialogs in Ukrainian ("Так", "Ні", ...).
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale(QLocale::Ukrainian), QStringLiteral("qtbase"),
                            QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    const QString screenshots = ScreenshotTour::requestedFolder(QApplication::arguments());
    std::unique_ptr<ScreenshotTour> tour;
    TForm1Services services;
    if (!screenshots.isEmpty()) {
        tour = std::make_unique<ScreenshotTour>(screenshots);
        services.prompts = &tour->prompts();
    }

    TForm1 Form1(services);
    TForm4 Form4(&Form1);
    TForm5 Form5(&Form1);
    TForm6 Form6(Form1.graph(), Form1.formats(), Form1.clock());
    Form1.setWindows(&Form4, &Form5, &Form6);

    Form1.show();
    if (tour)
        tour->start(Form1, Form4, Form5, Form6);
    const auto automation = Automation::fromArguments(QApplication::arguments(), Form1);
    return app.exec();
}
