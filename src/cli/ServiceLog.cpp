#include "ServiceLog.h"

#include "FileError.h"
#include "RegularFile.h"

#include <QFileInfo>

namespace vezha {

ServiceLog::ServiceLog(const QString& fileName, Sink sink)
    : file_(fileName), sink_(std::move(sink)) {}

QString ServiceLog::openFile() {
    const QString name = file_.fileName();
    std::optional<QString> why;
    if (QFileInfo(name).isSymLink())
        why = QStringLiteral("це посилання, а не файл");
    else
        why = RegularFile::notRegular(name);
    if (!why && !file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return FileError::of(FileError::Operation::Write, name, file_.errorString()).message();
    if (why)
        return FileError::of(FileError::Operation::Write, name, *why).message();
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
    // Flushed at once: the log of a service stopped by a power cut keeps what it had said.
    file_.write(bytes);
    file_.flush();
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
