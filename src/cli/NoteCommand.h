#pragma once

#include <QString>
#include <QStringList>

namespace vezha {

class Clock;

// vezha-record --note SESSION TEXT: a note pinned to now in the notes' file of a session being
// recorded or recorded before (SESSION: its base name or its data file), for a shell or a script.
// Nothing is recorded; the session's data file and log are not touched.
class NoteCommand {
public:
    struct Outcome {
        QString text; // for standard error; empty when the note was added
        int exitCode = 0;
    };

    static constexpr int noSession = 2;

    // `arguments` starts with the program's name; whether it asks for a note rather than a
    // recording.
    static bool requested(const QStringList& arguments);
    static Outcome run(const QStringList& arguments, const Clock& clock);
};

} // namespace vezha
