/*
 * Parses vezha-export's arguments without printing or exiting: each outcome comes back as optional
 * options, a message and an exit code for the caller to act on. The parser declares the data file
 * as its one positional argument, along with the -o/--output, --follow and --notes options. Parse
 * errors, then version, then help are returned as text in that order of precedence. After that the
 * file count and the --follow/--notes conflict are checked.
 */
#include "ExportCommandLine.h"

#include <QCommandLineParser>

namespace vezha {

// `arguments` starts with the program name, as QCommandLineParser::parse expects; `version` is
// only echoed back for --version.
ExportCommandLine::Outcome ExportCommandLine::parse(const QStringList& arguments,
                                                    const QString& version) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Записує файл даних Вежі (.grf) як CSV: заголовок \"datetime,temperature_c\", далі по "
        "рядку на показ: місцеві дата й час у ISO 8601 (2026-12-14T09:00:00) і температура в "
        "градусах Цельсія; UTF-8, рядки закінчуються CR LF. Файл читається, як його читає Вежа: "
        "дати й час у тому вигляді, у якому їх записано, за будь-яких регіональних налаштувань. "
        "Для пошкодженого файлу нічого не записує, повідомляє \"ФАЙЛ:РЯДОК: причина\" і "
        "завершується з кодом 1. Файл для CSV не може бути самим файлом даних (також під іншою "
        "назвою, через жорстке чи символьне посилання): тоді нічого не змінює й завершується з "
        "кодом 2.\n\n"
        "З --follow далі стежить за файлом, який іще записують (наприклад, vezha-record): "
        "кожен новий запис виводить рядком CSV, щойно його дописано повністю, доки програму не "
        "зупинять (Ctrl+C, SIGTERM; код 0). Рядки виводяться одразу, тож для пошкодженого файлу "
        "рядки до помилки вже виведено; пошкоджений рядок завершує стеження, щойно його дописано. "
        "Файл, замінений іншим, завершує стеження з кодом 1. З -o файл CSV відкривається лише "
        "тоді, коли перший запис прочитано повністю."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE.grf"), QStringLiteral("файл даних"));
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Записати CSV у файл OUT.csv, а не у стандартний вивід."),
        QStringLiteral("OUT.csv"));
    parser.addOption(output);
    const QCommandLineOption followOption(
        QStringLiteral("follow"),
        QStringLiteral("Після вже записаного виводити кожен новий запис файлу, щойно його "
                       "дописано, доки програму не зупинять. З -o пише просто в OUT.csv (без "
                       "тимчасового файлу), щоб його можна було читати, поки він росте."));
    parser.addOption(followOption);
    const QCommandLineOption notesOption(
        QStringLiteral("notes"),
        QStringLiteral("Записати не покази, а примітки сеансу з файлу FILE.notes поруч із файлом "
                       "даних: заголовок \"datetime,note\", далі по рядку на примітку (час, як "
                       "у показів, і текст; текст із комою, лапками чи переведенням рядка — у "
                       "лапках). Рядки файлу приміток, яких не вдалося прочитати, повідомляються "
                       "як \"ФАЙЛ:РЯДОК: причина\" і пропускаються. Немає файлу приміток — лише "
                       "заголовок. Не поєднується з --follow."));
    parser.addOption(notesOption);

    // As QCommandLineParser::process() would answer, but returned, not printed with an exit.
    const QString program = QStringLiteral("vezha-export");
    // A parse failure, such as an unknown option or -o without its value, gives the parser's own
    // error text and code 1.
    if (!parser.parse(arguments))
        return {std::nullopt, program + QStringLiteral(": ") + parser.errorText() + u'\n', 1};
    // Version is checked before help, so a line with both gets only the version; both succeed with
    // code 0.
    if (parser.isSet(QStringLiteral("version")))
        return {std::nullopt, program + u' ' + version + u'\n', 0};
    // help-all is checked as well, since addHelpOption registers it alongside --help.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        return {std::nullopt, parser.helpText(), 0};

    const QStringList files = parser.positionalArguments();
    // No file and several files both end with code 2, the same code as the --follow and --notes
    // conflict, apart from the 1 of a parse failure.
    if (files.size() != 1)
        return {std::nullopt,
                program + QStringLiteral(": потрібен один файл даних (див. --help)\n"), 2};
    Options options;
    options.file = files.front();
    // output is assigned only when -o is given; otherwise it keeps what Options holds by default.
    if (parser.isSet(output))
        options.output = parser.value(output);
    options.follow = parser.isSet(followOption);
    options.notes = parser.isSet(notesOption);
    if (options.follow && options.notes)
        return {std::nullopt, program + QStringLiteral(": --notes не поєднується з --follow\n"), 2};
    // Success: the options, an empty message and code 0.
    return {options, {}, 0};
}

} // namespace vezha
