/*
 * Keeps the notes of what the session shows, read from the side-car file named after the shown
 * base name. A watcher on the file, a watcher on its folder and a polling ticker all lead to
 * check, which rereads only when the size or modification time has moved. setBaseName resets
 * everything when the shown name changes. load reports each distinct problem once. add appends a
 * note and reloads it at once. noteNow works only while the shown name is the session's own base
 * name.
 */
#include "SessionNotes.h"

#include "Clock.h"
#include "NotesFile.h"
#include "NotesFormat.h"
#include "Prompts.h"
#include "RecordingSession.h"
#include "TextFormats.h"
#include "Ticker.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <utility>

namespace vezha {

namespace {

QDateTime toTheSecond(const QDateTime& at) {
    QDateTime second = at;
    // Drops the milliseconds, so 12:30:45.678 becomes 12:30:45 and a note's stored time matches
    // the seconds shown in its prompt.
    second.setTime(QTime(at.time().hour(), at.time().minute(), at.time().second()));
    return second;
}

} // namespace

SessionNotes::SessionNotes(Parts parts, QObject* parent)
    : QObject(parent), p_(parts), watcher_(new QFileSystemWatcher(this)),
      poll_(parts.clock.makeTicker(this)) {
    // Polling catches changes the watchers do not report.
    poll_->setInterval(pollInterval);
    connect(poll_, &Ticker::timeout, this, &SessionNotes::check);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &SessionNotes::check);
    // A side-car made after the opening (the first note of a recorder) shows as its folder
    // changes.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &SessionNotes::check);
    connect(&p_.session, &RecordingSession::shownNameChanged, this, &SessionNotes::setBaseName);
    // Setting up files leaves baseName_ alone but can make it equal the session's base name, which
    // is what canNoteNow compares.
    connect(&p_.session, &RecordingSession::filesSetUp, this, &SessionNotes::availabilityChanged);
}

SessionNotes::~SessionNotes() = default;

QString SessionNotes::fileName() const {
    return baseName_.isEmpty() ? QString() : NotesFormat::fileName(baseName_);
}

bool SessionNotes::canNoteNow() const {
    return canNote() && baseName_ == p_.session.baseName();
}

void SessionNotes::setBaseName(const QString& baseName) {
    // Each removal is guarded, since Qt warns when given an empty path list.
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    poll_->stop();
    baseName_ = baseName;
    reported_.clear();
    size_ = -1;
    modified_ = {};
    // The old notes are kept only to compare, so changed fires only when the list really differs;
    // availability is announced on every change of name.
    const std::vector<Note> before = std::exchange(notes_, {});
    if (!baseName_.isEmpty()) {
        // At an opening, the last line counts as it stands, while check waits for it to be
        // finished.
        load(NotesReader::LastLine::Taken);
        watch();
        poll_->start();
    }
    if (notes_ != before)
        emit changed();
    emit availabilityChanged();
}

void SessionNotes::watch() {
    const QString name = fileName();
    // A missing file cannot be watched, so only its folder is; once the file exists, a later call
    // adds it.
    if (QFileInfo::exists(name) && !watcher_->files().contains(name))
        watcher_->addPath(name);
    const QString folder = QFileInfo(name).absolutePath();
    // Only one folder is ever watched, since the side-car always lies beside the base name.
    if (watcher_->directories().isEmpty() && QFileInfo(folder).isDir())
        watcher_->addPath(folder);
}

void SessionNotes::check() {
    if (baseName_.isEmpty())
        return;
    const QFileInfo info(fileName());
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    // An unchanged size and time skip the reread, so most poll ticks cost one stat.
    if (size == size_ && modified == modified_)
        return;
    // Another writer may be in the middle of its line: it counts once it is whole.
    if (load(NotesReader::LastLine::Awaited))
        emit changed();
    // Picks up a side-car that has just appeared, so its later changes arrive through the watcher.
    watch();
}

bool SessionNotes::load(NotesReader::LastLine last) {
    const QString name = fileName();
    NotesFile::Loaded loaded = NotesFile::load(name, last);
    // A missing file is stored as -1, the same value check computes, so an absent side-car is not
    // reread on every tick.
    size_ = loaded.missing ? -1 : loaded.size;
    modified_ = loaded.modified;
    if (loaded.error) {
        report(loaded.error->message());
        return false; // what was read before stays shown
    }
    // Line errors are reported, but the notes that were read still replace the shown ones.
    if (!loaded.read.errors.empty()) {
        QStringList lines;
        for (const ReadError& error : loaded.read.errors)
            lines << QStringLiteral("Рядок %1: %2").arg(error.line).arg(error.message);
        report(lines.join(u'\n'));
    }
    if (loaded.read.notes == notes_)
        return false;
    notes_ = std::move(loaded.read.notes);
    return true;
}

void SessionNotes::report(const QString& problem) {
    // A repeated problem raises no new box, since polling would otherwise raise it on every tick;
    // a new base name clears this memory.
    if (problem == reported_)
        return;
    reported_ = problem;
    p_.prompts.error(QStringLiteral("Не всі примітки з файлу «%1» вдалося прочитати")
                         .arg(QDir::toNativeSeparators(fileName())),
                     problem);
}

void SessionNotes::noteNow() {
    if (!canNoteNow())
        return;
    // The moment the person chose the item, not the one they finished typing.
    const QDateTime at = p_.clock.now();
    noteAt(at);
}

void SessionNotes::noteAt(const QDateTime& at, Prompts* asking) {
    if (!canNote())
        return;
    // Truncated before the prompt, so the time the person sees is the time stored.
    const QDateTime moment = toTheSecond(at);
    // A caller may pass other prompts to ask with; errors still go through the session's own.
    const auto text = (asking ? *asking : p_.prompts)
                          .noteText(p_.formats.dateText(moment.date()) + u' ' +
                                    p_.formats.timeText(moment.time()));
    // A cancelled prompt or blank text adds nothing; the stored text is trimmed.
    if (text && !text->trimmed().isEmpty())
        add(moment, text->trimmed());
}

bool SessionNotes::add(const QDateTime& at, const QString& text) {
    const Note note{toTheSecond(at), text};
    if (const auto error = NotesFile::append(fileName(), note)) {
        p_.prompts.error(error->headline(), error->reason);
        return false;
    }
    // Shown at once, not when the watcher tells: the file's change is ours.
    if (load(NotesReader::LastLine::Taken))
        emit changed();
    // Watches a side-car that this append may just have created.
    watch();
    return true;
}

} // namespace vezha
