#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

CommandLine CommandLine::parse(const QCoreApplication& app) {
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
    parser.process(app); // --help, --version and unknown options end the program here

    CommandLine line;
    line.automationScript = parser.value(automation);
    line.screenshotsFolder = parser.value(screenshots);
    return line;
}
