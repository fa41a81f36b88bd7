#include "ServiceLog.h"

#include "FileError.h"
#include "SessionFileHandle.h"

namespace vezha {

ServiceLog::ServiceLog(const QString& fileName, Sink sink)
    : file_(std::make_unique<SessionFileHandle>(fileName)), sink_(std::move(sink)) {}

ServiceLog::~ServiceLog() = default;

QString ServiceLog::openFile() {
    auto failure = file_->open(SessionFileHandle::Open::Existing);
    if (failure && file_->notFound())
        failure = file_->open(SessionFileHandle::Open::New);
    if (failure)
        return failure->message();
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return {};
}

void ServiceLog::error(const QString& line) {
    pass(line.toUtf8() + '\n', true);
}

qint64 ServiceLog::readData(char*, qint64) {
    return -1;
}

qint64 ServiceLog::writeData(const char* data, qint64 size) {
    pass(QByteArray(data, qsizetype(size)), false);
    return size;
}

void ServiceLog::pass(const QByteArray& bytes, bool error) {
    // On the disk at once: the log of a service stopped by a power cut keeps what it had said.
    // A log that cannot be written is not a reason to stop recording; the event log still hears.
#ifdef Q_OS_WIN
    QByteArray text = bytes;
    file_->appendBytes(text.replace("\n", "\r\n"));
#else
    file_->appendBytes(bytes);
#endif
    partial_ += bytes;
    qsizetype end = 0;
    while ((end = partial_.indexOf('\n')) >= 0) {
        const QByteArray line = partial_.left(end).trimmed();
        partial_.remove(0, end + 1);
        if (!line.isEmpty() && sink_)
            sink_(QString::fromUtf8(line), error);
    }
}

} // namespace vezha
