/*
 * Turns the program's arguments into a CommandLine. QCommandLineParser declares the hidden test
 * and documentation options and the two alarm limits, and process() deals with help, version and
 * unknown options itself. The values found are then copied into the returned struct. Each limit
 * that is given is parsed on its own, and a value that does not parse leaves an error naming its
 * option. Only when no such error was found is the limits' own problem() taken as the error.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <optional>
#include <utility>

// Takes the arguments as the running application holds them, program name first.
CommandLine CommandLine::parse(const QCoreApplication& app) {
    return parse(app.arguments());
}

CommandLine CommandLine::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Вежа: читає оптичний пірометр на послідовному порту, показує й записує "
                       "температуру.\nПорти COM1…COM5; у Linux COMn — це /dev/ttyS(n-1) або "
                       "пристрій зі змінної середовища VEZHA_COMn."));
    parser.addHelpOption();
    parser.addVersionOption();

    QCommandLineOption automation(QStringLiteral("automation"),
                                  QStringLiteral("Works the windows from SCRIPT (tests)."),
                                  QStringLiteral("SCRIPT"));
    QCommandLineOption screenshots(
        QStringLiteral("screenshots"),
        QStringLiteral("Saves pictures of the windows into DIR and quits (documentation)."),
        QStringLiteral("DIR"));
    // Both options are registered and parse as usual, but --help does not list them.
    for (QCommandLineOption* hidden : {&automation, &screenshots}) {
        hidden->setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(*hidden);
    }
    const QCommandLineOption high(
        QStringLiteral("high"),
        QStringLiteral("Верхня межа сигналізації, °C: вище неї поле температури червоне, "
                       "звучить сигнал."),
        QStringLiteral("N"));
    const QCommandLineOption low(
        QStringLiteral("low"),
        QStringLiteral("Нижня межа сигналізації, °C: нижче неї поле температури синє, звучить "
                       "сигнал."),
        QStringLiteral("N"));
    parser.addOptions({high, low});
    parser.process(arguments); // --help, --version and unknown options end the program here

    CommandLine line;
    line.automationScript = parser.value(automation);
    line.screenshotsFolder = parser.value(screenshots);
    // Pairs each option with the field it fills, so one loop handles --high and --low alike; an
    // option not given leaves its field as AlarmLimits holds it by default.
    for (const auto& [option, limit] :
         {std::pair{&high, &line.alarmLimits.high}, std::pair{&low, &line.alarmLimits.low}}) {
        if (!parser.isSet(*option))
            continue;
        *limit = vezha::AlarmLimits::parseDegrees(parser.value(*option));
        // A value that does not parse leaves the field empty; when both fail, the message for
        // --low, written last, is the one kept.
        if (!*limit)
            line.error = QStringLiteral("--%1: межа «%2» має бути цілим числом від 0 до 65535")
                             .arg(option->names().constFirst(), parser.value(*option));
    }
    // The combined check runs only when every given number parsed, so a bad number is reported
    // rather than whatever follows from its missing value.
    if (line.error.isEmpty() && !line.alarmLimits.problem().isEmpty())
        line.error = line.alarmLimits.problem();
    return line;
}
