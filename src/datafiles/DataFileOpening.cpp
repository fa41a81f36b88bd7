#include "DataFileOpening.h"

#include "RecordLines.h"
#include "RegularFile.h"

#include <algorithm>

namespace vezha {

namespace {

// More than a follower compares of the bytes before where it goes on.
constexpr qsizetype kTailKept = 4096;

} // namespace

struct DataFileOpening::Job {
    std::atomic<qsizetype> done = 0;
    std::atomic<qsizetype> total = 0;
    std::atomic<bool> ended = false; // its thread has nothing left to do
    Result result;                   // written by the thread before it reports finished()
};

DataFileOpening::DataFileOpening(const TextFormats& formats, QObject* parent)
    : QObject(parent), formats_(formats) {}

DataFileOpening::~DataFileOpening() {
    // All are told first, so that they end side by side; each ends within a block.
    cancel();
    for (Ending& ending : ending_)
        ending.thread.request_stop();
    ending_.clear();
}

DataFileOpening::Result DataFileOpening::load(const QString& fileName, const DataFileLoader& loader,
                                              Job& job, std::stop_token stop) const {
    Result result;
    RegularFile file(fileName);
    if (auto error = file.open()) {
        result.fileError = std::move(error);
        return result;
    }
    const qint64 size = file.sizeAtOpening();
    job.total.store(qsizetype(size), std::memory_order_relaxed);
    // The file as it was when opened (what is added meanwhile is left for following), its last
    // bytes kept for telling later whether it is still the same file.
    QByteArray tail;
    const DataFileLoader::Source source = [&](QByteArray& into, qsizetype most) {
        const qint64 left = size - file.bytesRead();
        const qsizetype before = into.size();
        if (left <= 0 || !file.readBlock(into, std::min<qint64>(most, left)))
            return false;
        const QByteArrayView fresh = QByteArrayView(into).sliced(before);
        tail = fresh.size() >= kTailKept ? fresh.last(kTailKept).toByteArray()
                                         : (tail + fresh.toByteArray()).right(kTailKept);
        return true;
    };
    LoadedDataFile& loaded = result.loaded;
    loaded = loader.load(source, qsizetype(size), {&job.done, std::move(stop)});
    if (loaded.cancelled)
        return result;
    if (file.error()) {
        result = Result{};
        result.fileError = file.error();
        return result;
    }
    if (file.bytesRead() < size) {
        // What was read is shown, as far as it goes, and the error says why it ends there: the
        // last record may be cut, and the file is not what it was.
        std::vector<DisplayList::TextLine>& lines = loaded.textLines;
        if (!lines.empty() && lines.back().text == RecordLines::endLine())
            lines.pop_back();
        const int line =
            loaded.error ? loaded.error->line : int(loaded.readings.readings.size() * 3 + 1);
        loaded.error = ReadError{line, RegularFile::changedText()};
    }
    if (!loaded.error)
        result.followFrom = DataFileFollower::Start::at(
            file.bytesRead(), tail, qsizetype(loaded.readings.readings.size()) * 3);
    return result;
}

DataFileOpening::Result DataFileOpening::loadNow(const QString& fileName) {
    cancel();
    Job job;
    return load(fileName, DataFileLoader(formats_), job, {});
}

void DataFileOpening::start(const QString& fileName) {
    cancel();
    joinEnded();
    running_ = true;
    const quint64 generation = ++generation_;
    job_ = std::make_shared<Job>();
    worker_ = std::jthread([this, job = job_, fileName, generation,
                            loader = DataFileLoader(formats_)](std::stop_token stop) {
        Result result;
        try {
            result = load(fileName, loader, *job, stop);
        } catch (const std::exception& e) {
            result.loaded.error = ReadError{0, QString::fromLocal8Bit(e.what())};
        }
        if (!stop.stop_requested()) {
            job->result = std::move(result);
            QMetaObject::invokeMethod(
                this,
                [this, generation] {
                    if (generation != generation_ || !running_)
                        return; // cancelled meanwhile
                    running_ = false;
                    if (worker_.joinable())
                        worker_.join(); // it is ending: telling this was its last step
                    emit finished();
                },
                Qt::QueuedConnection);
        }
        result = {}; // a stopped load's memory goes back here, not on the window's thread
        job->ended = true;
    });
}

void DataFileOpening::cancel() {
    running_ = false;
    ++generation_;
    if (worker_.joinable()) {
        worker_.request_stop();
        ending_.push_back({job_, std::move(worker_)});
        worker_ = std::jthread();
    }
}

void DataFileOpening::joinEnded() {
    std::erase_if(ending_, [](const Ending& e) { return e.job->ended.load(); });
}

bool DataFileOpening::isIdle() const {
    return !running_ && std::all_of(ending_.begin(), ending_.end(),
                                    [](const Ending& e) { return e.job->ended.load(); });
}

qsizetype DataFileOpening::bytesDone() const {
    return job_ ? job_->done.load(std::memory_order_relaxed) : 0;
}

qsizetype DataFileOpening::bytesTotal() const {
    return job_ ? job_->total.load(std::memory_order_relaxed) : 0;
}

DataFileOpening::Result DataFileOpening::take() {
    return job_ ? std::move(job_->result) : Result{};
}

} // namespace vezha
