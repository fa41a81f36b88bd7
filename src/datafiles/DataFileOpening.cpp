#include "DataFileOpening.h"

#include "MappedFile.h"

namespace vezha {

DataFileOpening::DataFileOpening(const TextFormats& formats, QObject* parent)
    : QObject(parent), formats_(formats) {}

DataFileOpening::~DataFileOpening() {
    cancel();
}

DataFileOpening::Result DataFileOpening::load(const QString& fileName, std::stop_token stop) {
    Result result;
    const MappedFile file(fileName);
    if (file.error()) {
        result.fileError = file.error();
        return result;
    }
    total_.store(file.bytes().size(), std::memory_order_relaxed);
    result.loaded = DataFileLoader(formats_).load(file.bytes(), {&done_, std::move(stop)});
    return result;
}

DataFileOpening::Result DataFileOpening::loadNow(const QString& fileName) {
    cancel();
    return load(fileName, {});
}

void DataFileOpening::start(const QString& fileName) {
    cancel();
    done_ = 0;
    total_ = 0;
    running_ = true;
    const quint64 generation = ++generation_;
    worker_ = std::jthread([this, fileName, generation](std::stop_token stop) {
        Result result;
        try {
            result = load(fileName, stop);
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
