#include "CommandLine.h"

#include "AlarmProgram.h"
#include "OutputCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

CommandLine CommandLine::parse(const QCoreApplication& app) {
    return parse(app.arguments());
}

namespace {

// Qt's common options for programs with windows, which QApplication takes for itself: left out
// here, where they would read as unknown ones ("-platform" as the letters p, l, a, t, ...).
// Those that take a value take the next argument, or one after "=".
struct QtOption {
    const char* name;
    bool takesValue;
};
// clang-format off
constexpr QtOption kQtOptions[] = {
    // QGuiApplication's
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true}, {"session", true},
    {"reverse", false}, {"qmljsdebugger", false},
    // QApplication's
    {"style", true}, {"stylesheet", true}, {"widgetcount", false},
    // X11's
    {"display", true}, {"geometry", true}, {"title", true}, {"icon", true}, {"name", true},
    {"visual", true}, {"sync", false}, {"nograb", false}, {"dograb", false},
};
// clang-format on

QStringList withoutQtOptions(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) { // what follows is no option
            kept << arguments.mid(i);
            break;
        }
        if (i == 0 || !argument.startsWith(QLatin1Char('-'))) {
            kept << argument;
            continue;
        }
        // Qt takes "-platform" and "--platform" alike.
        QStringView name = QStringView(argument).mid(argument.startsWith(u"--") ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool valueAttached = equals >= 0;
        if (valueAttached)
            name = name.first(equals);
        const auto known =
            std::find_if(std::begin(kQtOptions), std::end(kQtOptions),
                         [&](const QtOption& o) { return name == QLatin1String(o.name); });
        if (known == std::end(kQtOptions)) {
            kept << argument;
            continue;
        }
        if (known->takesValue && !valueAttached)
            ++i; // its value
    }
    return kept;
}

} // namespace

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
    parser.process(
        withoutQtOptions(arguments)); // --help, --version and unknown options end the program here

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
