/*
 * Takes `--service NAME` out of the recorder's command line and checks the name, checks that the
 * remaining options suit a service, and places the service's log. parse makes one pass over the
 * arguments and copies every argument that is not the option into recordArguments, so the recorder
 * later reads the same options either way. problem is meant to run on the options read from those
 * arguments. logFile puts the log beside the session's base name.
 */
#include "ServiceCommandLine.h"

#include "RecordOptions.h"

#include <QDir>
#include <QFileInfo>

namespace vezha {

namespace {

// The option is matched both as a separate argument followed by the name and as "--service=NAME";
// index 0 is the program's name and is never matched.
const QString option = QStringLiteral("--service");

// The service's name is also its log's file name and its source in the event log: none of the
// characters Windows refuses in a file name, and short enough for both.
constexpr qsizetype longestName = 80;

// The checks run in order and the first failure wins: empty, longer than 80, a control character
// or one of \/:*?"<>|, then edge spaces or a final dot. For example, "pich3." passes the first
// three and fails the last.
QString nameProblem(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("--service потребує імені служби, наприклад --service vezha-pich3");
    if (name.size() > longestName)
        return QStringLiteral("ім'я служби «%1» задовге: щонайбільше %2 знаків")
            .arg(name)
            .arg(longestName);
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
            return QStringLiteral("ім'я служби «%1» містить «%2»: можна літери, цифри, пробіл, "
                                  "«-», «_» і «.»")
                .arg(name, c.unicode() < 0x20 ? QStringLiteral("керівний знак") : QString(c));
    }
    if (name.trimmed() != name || name.endsWith(QLatin1Char('.')))
        return QStringLiteral("ім'я служби «%1» не може починатися чи закінчуватися пробілом або "
                              "закінчуватися крапкою")
            .arg(name);
    return {};
}

} // namespace

ServiceCommandLine::Outcome ServiceCommandLine::parse(const QStringList& arguments) {
    Outcome outcome;
    bool given = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // After "--" everything is a base name, even one that reads "--service".
        if (i > 0 && argument == QStringLiteral("--")) {
            // mid(i) keeps the "--" itself, so the recorder still sees where the base names begin.
            outcome.recordArguments += arguments.mid(i);
            break;
        }
        QString name;
        if (i > 0 && argument == option) {
            // A trailing "--service" with no name gives the same message as an empty name.
            if (i + 1 >= arguments.size()) {
                outcome.error = nameProblem({});
                return outcome;
            }
            name = arguments[++i];
        } else if (i > 0 && argument.startsWith(option + QLatin1Char('='))) {
            name = argument.mid(option.size() + 1);
        } else {
            outcome.recordArguments += argument;
            continue;
        }
        // A second --service is refused even when it repeats the same name.
        if (given) {
            outcome.error = QStringLiteral("--service задано більше одного разу");
            return outcome;
        }
        given = true;
        if (const QString why = nameProblem(name); !why.isEmpty()) {
            outcome.error = why;
            return outcome;
        }
        outcome.name = name;
    }
    return outcome;
}

QString ServiceCommandLine::problem(const RecordOptions& options) {
    const auto relative = [](const QString& path) {
        return !path.isEmpty() && QDir::isRelativePath(path);
    };
    const QString hint = QStringLiteral(": служба починає роботу в системній теці, тож шлях має "
                                        "бути повним, наприклад C:\\Вежа\\Піч3");
    // relative() is false for an empty path, so options that were not given pass.
    if (relative(options.baseName))
        return QStringLiteral("базова назва «%1» неповна").arg(options.baseName) + hint;
    // A program named without a folder is looked for in PATH, as on the console.
    const bool alarmInFolder =
        options.onAlarm.contains(QLatin1Char('/')) || options.onAlarm.contains(QLatin1Char('\\'));
    // A bare program name is mapped to this empty string, which relative() lets through.
    const QString noAlarm;
    const std::pair<const QString*, const char*> files[] = {
        {alarmInFolder ? &options.onAlarm : &noAlarm, "--on-alarm"},
        {&options.referenceFile, "--reference"},
        {&options.mqttCaFile, "--mqtt-ca"},
        {&options.mqttPasswordFile, "--mqtt-password-file"}};
    for (const auto& [path, name] : files) {
        if (relative(*path))
            return QStringLiteral("шлях %1 «%2» неповний").arg(QLatin1String(name), *path) + hint;
    }
    return {};
}

// For base name C:\Вежа\Піч3 and service vezha-pich3, the log is vezha-pich3.log in C:\Вежа.
QString ServiceCommandLine::logFile(const QString& name, const RecordOptions& options) {
    return QDir(QFileInfo(options.baseName).absolutePath()).filePath(name + QStringLiteral(".log"));
}

} // namespace vezha
