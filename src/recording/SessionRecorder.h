#pragma once

#include "FileError.h"
#include "ReadingSample.h"

#include <QDate>
#include <QObject>
#include <memory>
#include <optional>

namespace vezha {

class DisplayList;
class ReadingLoop;
class ReadingPublisher;
class Readings;
class SessionFiles;
class TextFormats;

// The record step, the one the window and vezha-record both take for every reading, timed or by
// hand: the sample is admitted (fresh, read in this run), its one reading of the clock gives the
// date and time texts in the files' own shape, both files take it, then the list and the graph
// (when there are any), then what goes on from the files (the publisher, the status).
class SessionRecorder : public QObject {
    Q_OBJECT
public:
    struct Parts {
        const TextFormats& formats; // the settings' texts: what new files are written with
        ReadingLoop& loop;
        Readings* readings = nullptr; // the list and the graph; none without a window
        DisplayList* display = nullptr;
    };
    explicit SessionRecorder(Parts parts, QObject* parent = nullptr);
    ~SessionRecorder() override;

    // The session's files, set up through them (create, resume); the step writes only once one
    // of those has succeeded.
    SessionFiles& files() { return *files_; }
    const SessionFiles& files() const { return *files_; }
    std::optional<FileError> create(const QString& baseName, QDate today);
    std::optional<FileError> resume(const QString& baseName, QDate today);
    // The session is over: nothing more goes into its files.
    void close() { filesOpen_ = false; }
    // The list's day header for `date` is already shown (a set-up's own).
    void listDayShown(QDate date) { listDate_ = date; }

    // Readings written to the files go on to it as well; none: they go nowhere else.
    void setPublisher(ReadingPublisher* publisher) { publisher_ = publisher; }

    enum class Outcome {
        Refused,   // not fresh: nothing recorded anywhere
        Written,   // into both files, the list, the graph and the publisher
        FileFailed // into the list and the graph only
    };
    Outcome record(const ReadingSample& sample);
    int written() const { return written_; }

signals:
    void recorded(const vezha::ReadingSample& sample); // written into the files
    // The files failed: once for a run of failures, and once when they work again.
    void filesFailed(const vezha::FileError& failure);
    void filesRestored();

private:
    Parts p_;
    std::unique_ptr<SessionFiles> files_;
    ReadingPublisher* publisher_ = nullptr;
    QDate listDate_; // of the last day header in the list: the log's may lag while it fails
    bool filesOpen_ = false;
    bool failing_ = false;
    int written_ = 0;
};

} // namespace vezha
