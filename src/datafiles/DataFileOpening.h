#pragma once

#include "DataFileFollower.h"
#include "DataFileLoader.h"
#include "FileError.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace vezha {

class TextFormats;

// Opens a data file on a thread of its own, so that the windows keep working while a large one
// is read: how far it is can be asked at any time, and it can be stopped. Stopping never waits
// for the thread: it is told to stop and ends on its own within a block of the file; only the
// destructor waits for the loads still ending.
class DataFileOpening : public QObject {
    Q_OBJECT
public:
    explicit DataFileOpening(const TextFormats& formats, QObject* parent = nullptr);
    ~DataFileOpening() override; // stops every load still going and waits for them to end

    struct Result {
        std::optional<FileError> fileError; // the file could not be read at all
        LoadedDataFile loaded;
        // Where a file read whole and sound ends, for following what is added to it.
        std::optional<DataFileFollower::Start> followFrom;
    };

    // Starts reading; finished() follows, unless cancel() comes first. A load still going is
    // stopped first.
    void start(const QString& fileName);
    // Reads in this thread, at once, and returns what start() and finished() would give.
    Result loadNow(const QString& fileName);
    void cancel(); // no finished() for the load going on; returns at once
    bool isRunning() const { return running_; }
    // No load going on, and the threads of every stopped one have ended: nothing of them is on
    // its way any more but what they already left for the event loop (which it drops).
    bool isIdle() const;
    qsizetype bytesDone() const;
    qsizetype bytesTotal() const;
    Result take(); // after finished()

signals:
    void finished();

private:
    struct Job; // one load's progress and result, shared with its thread
    struct Ending {
        std::shared_ptr<Job> job;
        std::jthread thread;
    };

    // `loader` is made on the caller's thread, which owns the formats it copies.
    Result load(const QString& fileName, const DataFileLoader& loader, Job& job,
                std::stop_token stop) const;
    void joinEnded(); // the stopped loads that have ended

    const TextFormats& formats_;
    bool running_ = false;
    quint64 generation_ = 0;     // of the load whose finished() counts
    std::shared_ptr<Job> job_;   // the load going on, or the last one
    std::vector<Ending> ending_; // told to stop, not yet ended
    std::jthread worker_;        // last: joined before what it reads goes away
};

} // namespace vezha
