#pragma once

#include "DataFileFollower.h"
#include "DataFileLoader.h"
#include "FileError.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <optional>
#include <thread>

namespace vezha {

class TextFormats;

// Opens a data file on a thread of its own, so that the windows keep working while a large one
// is read: how far it is can be asked at any time, and it can be stopped.
class DataFileOpening : public QObject {
    Q_OBJECT
public:
    explicit DataFileOpening(const TextFormats& formats, QObject* parent = nullptr);
    ~DataFileOpening() override; // stops and waits for a load still going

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
    void cancel(); // no finished() for the load going on
    bool isRunning() const { return running_; }
    qsizetype bytesDone() const { return done_.load(std::memory_order_relaxed); }
    qsizetype bytesTotal() const { return total_.load(std::memory_order_relaxed); }
    Result take(); // after finished()

signals:
    void finished();

private:
    // `loader` is made on the caller's thread, which owns the formats it copies.
    Result load(const QString& fileName, const DataFileLoader& loader, std::stop_token stop);

    const TextFormats& formats_;
    std::atomic<qsizetype> done_ = 0;
    std::atomic<qsizetype> total_ = 0;
    bool running_ = false;
    quint64 generation_ = 0; // of the load whose finished() counts
    Result result_;          // written by the thread, read after its finished()
    std::jthread worker_;    // last: joined before what it writes goes away
};

} // namespace vezha
