#pragma once

#include "Note.h"
#include "NotesReader.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <chrono>
#include <vector>

class QFileSystemWatcher;

namespace vezha {

class Clock;
class Prompts;
class RecordingSession;
class TextFormats;
class Ticker;

// The notes of what is shown: the session's, or the opened data file's. They live in the
// side-car file beside the data file (NotesFormat), read when the name changes and read again
// whenever the file changes, so that a note another program adds (vezha-record --note) or a
// person's edit shows while the file is followed. Lines that are no notes are told once in a box
// naming the file, the line and the reason, and passed over.
class SessionNotes : public QObject {
    Q_OBJECT
public:
    struct Parts {
        const TextFormats& formats;
        const Clock& clock;
        Prompts& prompts;
        const RecordingSession& session;
    };
    explicit SessionNotes(Parts parts, QObject* parent = nullptr);
    ~SessionNotes() override;

    const std::vector<Note>& notes() const { return notes_; }
    QString fileName() const; // the side-car's name, empty when nothing is shown
    // Notes can be added: something with a name is shown.
    bool canNote() const { return !baseName_.isEmpty(); }
    // "Now" has a meaning: the session being recorded is what is shown.
    bool canNoteNow() const;

    // Ask for a text and pin it to now, or to `at`; nothing when cancelled or left empty. The
    // graph window asks through its own prompts, so that the dialog is its own.
    void noteNow();
    void noteAt(const QDateTime& at, Prompts* asking = nullptr);
    // The same without the question; false after a box saying why it was not written.
    bool add(const QDateTime& at, const QString& text);

    // Looks at the side-car now; the watcher and the poll call it.
    void check();

    static constexpr std::chrono::milliseconds pollInterval{500};

signals:
    void changed();             // the notes are others now
    void availabilityChanged(); // canNote() or canNoteNow() may have changed

private:
    void setBaseName(const QString& baseName);
    bool load(NotesReader::LastLine last); // whether the notes are others now
    void watch();
    void report(const QString& problem);

    Parts p_;
    QString baseName_;
    std::vector<Note> notes_;
    qint64 size_ = -1;
    QDateTime modified_;
    QString reported_; // the last problem told, not told again
    QFileSystemWatcher* watcher_ = nullptr;
    Ticker* poll_ = nullptr;
};

} // namespace vezha
