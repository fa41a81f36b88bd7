#include "DataFileOpening.h"

#include "RecordLines.h"
#include "RegularFile.h"

namespace vezha {

DataFileOpening::DataFileOpening(const TextFormats& formats, QObject* parent)
    : QObject(parent), formats_(formats) {}

DataFileOpening::~DataFileOpening() {
    cancel();
}

DataFileOpening::Result DataFileOpening::load(const QString& fileName, const DataFileLoader& loader,
                                              std::stop_token stop) {
    Result result;
    RegularFile::Whole file = RegularFile::readAll(fileName, &total_);
    if (file.error) {
        result.fileError = std::move(file.error);
        return result;
    }
    LoadedDataFile& loaded = result.loaded;
    loaded = loader.load(file.bytes, {&done_, std::move(stop)});
    if (file.changed && !loaded.cancelled) {
        // What was read is shown, as far as it goes, and the error says why it ends there: the
        // last record may be cut, and the file is not what it was.
        std::vector<DisplayList::TextLine>& lines = loaded.textLines;
        if (!lines.empty() && lines.back().text == RecordLines::endLine())
            lines.pop_back();
        const int line =
            loaded.error ? loaded.error->line : int(loaded.readings.readings.size() * 3 + 1);
        loaded.error = ReadError{line, RegularFile::changedText()};
    }
    if (!loaded.error && !loaded.cancelled)
        result.followFrom = DataFileFollower::Start::after(
            file.bytes, qsizetype(loaded.readings.readings.size()) * 3);
    return result;
}

DataFileOpening::Result DataFileOpening::loadNow(const QString& fileName) {
    cancel();
    return load(fileName, DataFileLoader(formats_), {});
}

void DataFileOpening::start(const QString& fileName) {
    cancel();
    done_ = 0;
    total_ = 0;
    running_ = true;
    const quint64 generation = ++generation_;
    worker_ = std::jthread(
        [this, fileName, generation, loader = DataFileLoader(formats_)](std::stop_token stop) {
            Result result;
            try {
                result = load(fileName, loader, stop);
            } catch (const std::exception& e) {
                result.loaded.error = ReadError{0, QString::fromLocal8Bit(e.what())};
            }
            if (stop.stop_requested())
                return;
            result_ = std::move(result);
            QMetaObject::invokeMethod(
                this,
                [this, generation] {
                    if (generation != generation_ || !running_)
                        return; // cancelled meanwhile
                    running_ = false;
                    if (worker_.joinable())
                        worker_.join();
                    emit finished();
                },
                Qt::QueuedConnection);
        });
}

void DataFileOpening::cancel() {
    running_ = false;
    ++generation_;
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

DataFileOpening::Result DataFileOpening::take() {
    return std::move(result_);
}

} // namespace vezha
