#pragma once

#include <QString>
#include <QStringList>

namespace vezha {

struct RecordOptions;

// `--service NAME` on vezha-record's command line: the recorder runs as the Windows service of
// that name, with the rest of the command line (the one `sc create … binPath=` stored) as its
// options. Taken out before the options are read, so that those stay one set for both uses.
class ServiceCommandLine {
public:
    struct Outcome {
        QString name;                // empty: not a service
        QStringList recordArguments; // the program's name and the recorder's own options
        QString error;               // a mistake in --service itself (exit code 2)
    };

    // `arguments` starts with the program's name, as QCoreApplication::arguments() does.
    static Outcome parse(const QStringList& arguments);

    // What stops the options from serving a service: a service starts in the system's folder, so
    // a session named relative to the current folder would be recorded there. Empty when none.
    static QString problem(const RecordOptions& options);

    // The service's own log beside the session's files: its status lines and errors, appended
    // run after run.
    static QString logFile(const QString& name, const RecordOptions& options);
};

} // namespace vezha
