#include "Cp1251TextFile.h"

#include "Cp1251Codec.h"
#include "DurableSync.h"
#include "LineEnds.h"
#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <system_error>

namespace vezha::Cp1251TextFile {

namespace {

FileError writeError(const QString& fileName, const QString& reason) {
    return FileError::of(FileError::Operation::Write, fileName, reason);
}

FileError readError(const QString& fileName, const QString& reason) {
    return FileError::of(FileError::Operation::Read, fileName, reason);
}

} // namespace

QByteArray encode(const QStringList& lines) {
    // Line by line into one buffer: a million lines go in one pass.
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QString& line : lines) {
        Cp1251Codec::encode(line, bytes);
        bytes += "\r\n";
    }
    return bytes;
}

QStringList decode(const QByteArray& bytes) {
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();

    qsizetype lineEnds = 0;
    for (qsizetype i = LineEnds::find(data, 0, size); i < size;
         i = LineEnds::find(data, LineEnds::skip(data, i, size), size))
        ++lineEnds;

    QStringList lines;
    lines.reserve(lineEnds + 1);
    qsizetype start = 0;
    while (start < size) {
        const qsizetype end = LineEnds::find(data, start, size);
        lines.append(end == start ? QString()
                                  : Cp1251Codec::decode(QByteArrayView(data + start, end - start)));
        start = end < size ? LineEnds::skip(data, end, size) : size;
    }
    return lines;
}

namespace {

// Writes what `nextBytes` gives, piece by piece, until it gives nothing, into a file put in place
// only when complete.
std::optional<FileError> writeWhole(const QString& fileName,
                                    const std::function<QByteArray()>& nextBytes) {
    WholeFile file(fileName);
    if (auto error = file.open())
        return error;
    for (QByteArray bytes = nextBytes(); !bytes.isEmpty() && file.write(bytes);
         bytes = nextBytes()) {
    }
    return file.commit(); // always on the disk: it replaces a file that was there
}

// Writes what `nextBytes` gives, piece by piece, until it gives nothing.
std::optional<FileError> writePieces(const QString& fileName, Mode mode, Sync sync,
                                     const std::function<QByteArray()>& nextBytes) {
    if (mode == Mode::Whole)
        return writeWhole(fileName, nextBytes);
    QFile file(fileName);
    // Unbuffered: every byte goes to the system at once, so a failure is seen here with its
    // reason, and nothing left in a buffer can reach the file later, when closing it.
    const QIODevice::OpenMode openMode =
        QIODevice::WriteOnly | QIODevice::Unbuffered |
        (mode == Mode::Truncate ? QIODevice::Truncate : QIODevice::Append);
    if (!file.open(openMode))
        return writeError(fileName, file.errorString());
    const qint64 sizeBefore = file.size();

    std::optional<FileError> error;
    for (QByteArray bytes = nextBytes(); !error && !bytes.isEmpty(); bytes = nextBytes()) {
        // The system may take part of the bytes (a nearly full disk); asking again for the rest
        // then fails with the reason.
        for (qint64 done = 0; done < bytes.size();) {
            const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
            if (written <= 0) {
                error = writeError(fileName, file.errorString());
                break;
            }
            done += written;
        }
    }
    if (!error && sync == Sync::Durable) {
        if (const auto reason = DurableSync::toDisk(file))
            error = writeError(fileName, *reason);
    }
    // Half a line, or a data record without its value, would spoil the file for good: the lines
    // of a failed call are taken back.
    if (error)
        file.resize(sizeBefore);
    file.close(); // also after a failure: no file stays open
    if (!error && file.error() != QFileDevice::NoError)
        error = writeError(fileName, file.errorString());
    return error;
}

} // namespace

std::optional<FileError> write(const QString& fileName, const QStringList& lines, Mode mode,
                               Sync sync) {
    bool given = false;
    return writePieces(fileName, mode, sync,
                       [&] { return std::exchange(given, true) ? QByteArray() : encode(lines); });
}

std::optional<FileError> write(const QString& fileName, qsizetype count,
                               const std::function<QString(qsizetype)>& lineAt, Mode mode,
                               Sync sync) {
    // Some thousands of lines at a time: a list of millions is never held as text at once.
    constexpr qsizetype kLinesAPiece = 8192;
    qsizetype next = 0;
    return writePieces(fileName, mode, sync, [&] {
        QStringList piece;
        for (; next < count && piece.size() < kLinesAPiece; ++next)
            piece << lineAt(next);
        return encode(piece);
    });
}

namespace {

using Bytes = BytesReadResult;

Bytes readAllBytes(QIODevice& device, const QString& fileName) {
    const bool openHere = !device.isOpen();
    if (openHere && !device.open(QIODevice::ReadOnly))
        return {{}, readError(fileName, device.errorString())};
    QByteArray bytes = device.readAll();
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    const bool failed =
        file ? file->error() != QFileDevice::NoError : !device.isSequential() && !device.atEnd();
    const QString reason = device.errorString();
    if (openHere)
        device.close();
    if (failed)
        return {{}, readError(fileName, reason)};
    return {std::move(bytes), std::nullopt};
}

Bytes readAllBytes(const QString& fileName) {
    // Some systems open a folder for reading without complaint; a folder is no text file.
    if (QFileInfo(fileName).isDir()) {
        const auto reason = std::make_error_code(std::errc::is_a_directory).message();
        return {{}, readError(fileName, QString::fromStdString(reason))};
    }
    QFile file(fileName);
    return readAllBytes(file, fileName);
}

} // namespace

BytesReadResult readBytes(const QString& fileName) {
    return readAllBytes(fileName);
}

ReadResult read(const QString& fileName) {
    Bytes file = readAllBytes(fileName);
    return {decode(file.bytes), std::move(file.error)};
}

ReadResult read(QIODevice& device, const QString& fileName) {
    Bytes file = readAllBytes(device, fileName);
    return {decode(file.bytes), std::move(file.error)};
}

} // namespace vezha::Cp1251TextFile
