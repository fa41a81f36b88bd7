// Вежа: read the command line, build the program, run it until the main window closes.
// Built twice: as the shipped `vezha`, and with VEZHA_DEVTOOLS as `vezha-dev`, which adds the
// automation driver and the screenshot tour for the end-to-end tests and the pictures.
#include "Application.h"
#include "CommandLine.h"
#include "MqttSetup.h"
#include "ReadingPublisher.h"
#include "StandardStream.h"
#include "Unit1.h"
#include "WindowApplication.h"
#ifdef VEZHA_DEVTOOLS
#include "Automation.h"
#include "ScreenshotTour.h"
#endif

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// Qt's own texts in Ukrainian: standard buttons and dialogs ("Так", "Ні", ...), the command
// line's help.
bool loadQtTranslations(QTranslator& translator) {
    return translator.load(QLocale(QLocale::Ukrainian), QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace

int main(int argc, char** argv) {
    // No display name: on X11 Qt would append it to every window title.
    QCoreApplication::setApplicationName(QStringLiteral("Вежа"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEZHA_VERSION));
    // The command line first, without windows, so that --help and --version answer on a
    // machine without a display too.
    CommandLine line;
    {
        QCoreApplication commandLineOnly(argc, argv);
        QTranslator translations;
        if (loadQtTranslations(translations))
            QCoreApplication::installTranslator(&translations);
        line = CommandLine::parse(commandLineOnly);
    }
#ifndef VEZHA_DEVTOOLS
    if (line.error.isEmpty() && !(line.automationScript + line.screenshotsFolder).isEmpty())
        line.error = QStringLiteral("--automation і --screenshots є лише у vezha-dev");
#endif
    if (!line.error.isEmpty()) {
        vezha::StandardStream::error().print(QStringLiteral("vezha: ") + line.error +
                                             QLatin1Char('\n'));
        return line.exitCode;
    }
    WindowApplication app(argc, argv);

    // Qt's own dialogs (the file dialog's columns, its file types) speak Ukrainian in every
    // locale; dates and times written to files still follow the regional settings.
    QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
    QTranslator qtTranslations;
    if (loadQtTranslations(qtTranslations))
        QApplication::installTranslator(&qtTranslations);

    AppServices services;
    services.alarmLimits = line.alarmLimits;
    services.onAlarm = line.outputs.onAlarm;
    // Checked now, made for each session once its files are set up: the data file is the
    // outbox, and the session's base name gives the broker's session.
    line.outputs.baseName = QStringLiteral("vezha");
    if (const auto mqtt = vezha::MqttSetup::make(
            line.outputs, QProcessEnvironment::systemEnvironment(), QStringLiteral("vezha"));
        !mqtt.error.isEmpty()) {
        vezha::StandardStream::error().print(mqtt.error + QLatin1Char('\n'));
        return 2;
    } else if (mqtt.publisher) {
        services.publisher = [outputs = line.outputs](const QString& baseName) {
            vezha::RecordOptions options = outputs;
            options.baseName = baseName;
            return vezha::MqttSetup::make(options, QProcessEnvironment::systemEnvironment(),
                                          QStringLiteral("vezha"))
                .publisher;
        };
    }
#ifdef VEZHA_DEVTOOLS
    std::unique_ptr<ScreenshotTour> tour;
    if (!line.screenshotsFolder.isEmpty()) {
        tour = std::make_unique<ScreenshotTour>(line.screenshotsFolder);
        services.prompts = &tour->prompts();
    }
#endif

    Application vezha(services);
    vezha.show();
#ifdef VEZHA_DEVTOOLS
    if (tour)
        tour->start(vezha);
    std::unique_ptr<Automation> automation;
    if (!line.automationScript.isEmpty())
        automation = std::make_unique<Automation>(line.automationScript, vezha.form1());
#endif
    return app.exec();
}
