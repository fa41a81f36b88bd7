#include "CommandLine.h"

#include "AlarmProgram.h"
#include "OutputCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <optional>
#include <utility>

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
    for (QCommandLineOption* hidden : {&automation, &screenshots}) {
        hidden->setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(*hidden);
    }
    const vezha::OutputCommandLine outputs;
    outputs.addTo(parser);
    parser.process(arguments); // --help, --version and unknown options end the program here

    CommandLine line;
    line.automationScript = parser.value(automation);
    line.screenshotsFolder = parser.value(screenshots);
    line.outputs.alarmLimits = line.alarmLimits;
    line.error = outputs.read(parser, line.outputs);
    line.alarmLimits = line.outputs.alarmLimits;
    if (line.error.isEmpty() && !line.outputs.onAlarm.isEmpty()) {
        const QString why = vezha::AlarmProgram::problem(line.outputs.onAlarm,
                                                         QProcessEnvironment::systemEnvironment());
        if (!why.isEmpty()) {
            line.error = QStringLiteral("--on-alarm: програма «%1» не може працювати: %2")
                             .arg(line.outputs.onAlarm, why);
            line.exitCode = 2;
        }
    }
    return line;
}
