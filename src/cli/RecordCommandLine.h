#pragma once

#include "RecordOptions.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vezha {

// The command line of vezha-record, read into options, or the text to print and the exit code
// when there is nothing to record: help and version (0), or a mistake (2, with the usage).
class RecordCommandLine {
public:
    struct Outcome {
        std::optional<RecordOptions> options;
        QString text; // to standard output for help and version, to standard error otherwise
        int exitCode = 0;
    };

    static constexpr int usageError = 2;

    // `arguments` starts with the program's name, as QCoreApplication::arguments() does.
    static Outcome parse(const QStringList& arguments, const QString& version);
    static QString usage();
    static QString help();
};

} // namespace vezha
