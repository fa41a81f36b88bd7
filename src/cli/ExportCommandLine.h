#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vezha {

// The command line of vezha-export, read into what to do, or the text to print and the exit code
// when there is nothing to convert: help and version (0, for standard output), or a mistake (for
// standard error): an option Qt's parser does not know (1) or not exactly one file (2).
class ExportCommandLine {
public:
    struct Options {
        QString file;
        std::optional<QString> output; // -o OUT.csv; standard output when not given
        bool follow = false;
        bool notes = false; // the data file's notes (its side-car file), not its readings
    };
    struct Outcome {
        std::optional<Options> options;
        QString text;
        int exitCode = 0;
    };

    // `arguments` starts with the program's name, as QCoreApplication::arguments() does.
    static Outcome parse(const QStringList& arguments, const QString& version);
};

} // namespace vezha
