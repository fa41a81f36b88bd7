/*
 * Handles vezha-record's --note form apart from any recording. requested() spots it in the raw
 * arguments. run() parses them with a parser that knows only --note, checks for one session and
 * one non-empty text, and finds the session's data file. It then appends one note, stamped with
 * the clock's now, to the session's notes file through NotesFile. Argument mistakes end with the
 * recorder's usage and usageError, a missing session with noSession, and a failed append with 1.
 */
#include "NoteCommand.h"

#include "Clock.h"
#include "Note.h"
#include "NotesFile.h"
#include "NotesFormat.h"
#include "RecordCommandLine.h"
#include "SessionFileNames.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace vezha {

namespace {

// Argument mistakes here look like vezha-record's own: the program's name first, the short usage
// after, and RecordCommandLine::usageError as the exit code.
NoteCommand::Outcome mistake(const QString& text) {
    return {QStringLiteral("vezha-record: ") + text + QLatin1Char('\n') +
                RecordCommandLine::usage(),
            RecordCommandLine::usageError};
}

} // namespace

bool NoteCommand::requested(const QStringList& arguments) {
    // The scan starts past the program's name and stops at "--", after which every word is
    // positional, so "vezha-record -- --note" is not a note request.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--"))
            return false;
        // The single-dash spelling counts too, because the parser in run() reads single-dash words
        // as long options.
        if (arguments[i] == QLatin1String("--note") || arguments[i] == QLatin1String("-note"))
            return true;
    }
    return false;
}

NoteCommand::Outcome NoteCommand::run(const QStringList& arguments, const Clock& clock) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption note(QStringLiteral("note"));
    parser.addOption(note);
    // Only --note is known to this parser, so any recording option beside it fails the parse.
    if (!parser.parse(arguments))
        return mistake(parser.errorText() +
                       QStringLiteral(" (--note не поєднується з іншими параметрами)"));
    const QStringList values = parser.positionalArguments();
    if (values.size() != 2)
        return mistake(QStringLiteral("--note потребує сеансу й тексту: vezha-record --note "
                                      "СЕАНС \"ТЕКСТ\""));
    const QString session = values[0];
    // The text is trimmed, so a text of only spaces is refused like an empty one.
    const QString text = values[1].trimmed();
    if (text.isEmpty())
        return mistake(QStringLiteral("текст примітки порожній"));

    const QString baseName = NotesFormat::baseNameOf(session);
    const QString dataFile = SessionFileNames::data(baseName);
    // A missing session exits with noSession, apart from a failed append, which exits with 1.
    if (session.isEmpty() || SessionFileNames::problem(baseName) || !QFileInfo(dataFile).isFile()) {
        return {QStringLiteral("vezha-record: немає сеансу «%1»: файлу даних «%2» не знайдено\n")
                    .arg(session, QDir::toNativeSeparators(dataFile)),
                noSession};
    }
    if (const auto error =
            NotesFile::append(NotesFormat::fileName(baseName), Note{clock.now(), text}))
        return {QStringLiteral("vezha-record: ") + error->message() + QLatin1Char('\n'), 1};
    return {};
}

} // namespace vezha
