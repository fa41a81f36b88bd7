#include "Cp1251TextFile.h"

#include "DurableSync.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <array>
#include <system_error>

namespace vezha::Cp1251TextFile {

namespace {

QTextCodec& codec() {
    static QTextCodec* const windows1251 = QTextCodec::codecForName("Windows-1251");
    Q_ASSERT(windows1251);
    return *windows1251;
}

// The code page maps every byte to exactly one character, so a table taken from the codec once
// decodes a large file in a single pass without the codec's per-call overhead.
const std::array<char16_t, 256>& byteToChar() {
    static const std::array<char16_t, 256> table = [] {
        QByteArray bytes(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            bytes[i] = char(i);
        const QString chars = codec().toUnicode(bytes);
        Q_ASSERT(chars.size() == 256);
        std::array<char16_t, 256> result{};
        for (int i = 0; i < 256; ++i)
            result[i] = i < chars.size() ? chars[i].unicode() : char16_t(i);
        return result;
    }();
    return table;
}

FileError writeError(const QString& fileName, const QString& reason) {
    return FileError{fileName, reason, FileError::Operation::Write};
}

FileError readError(const QString& fileName, const QString& reason) {
    return FileError{fileName, reason, FileError::Operation::Read};
}

} // namespace

QByteArray encode(const QStringList& lines) {
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += u"\r\n";
    }
    return codec().fromUnicode(text);
}

QStringList decode(const QByteArray& bytes) {
    const auto& table = byteToChar();
    const char* const data = bytes.constData();
    const qsizetype size = bytes.size();

    qsizetype lineEnds = 0;
    for (qsizetype i = 0; i < size; ++i)
        lineEnds += data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n'));

    QStringList lines;
    lines.reserve(lineEnds + 1);
    const auto addLine = [&](qsizetype from, qsizetype to) {
        if (from == to) {
            lines.append(QString());
            return;
        }
        QString line(to - from, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(line.data());
        for (qsizetype i = from; i < to; ++i)
            *out++ = table[static_cast<unsigned char>(data[i])];
        lines.append(std::move(line));
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        addLine(start, i);
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size) // the last line had no line end
        addLine(start, size);
    return lines;
}

std::optional<FileError> write(const QString& fileName, const QStringList& lines, Mode mode,
                               Sync sync) {
    QFile file(fileName);
    // Unbuffered: every byte goes to the system at once, so a failure is seen here with its
    // reason, and nothing left in a buffer can reach the file later, when closing it.
    const QIODevice::OpenMode openMode =
        QIODevice::WriteOnly | QIODevice::Unbuffered |
        (mode == Mode::Truncate ? QIODevice::Truncate : QIODevice::Append);
    if (!file.open(openMode))
        return writeError(fileName, file.errorString());
    const qint64 sizeBefore = file.size();

    const QByteArray bytes = encode(lines);
    std::optional<FileError> error;
    // The system may take part of the bytes (a nearly full disk); asking again for the rest then
    // fails with the reason.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            error = writeError(fileName, file.errorString());
            break;
        }
        done += written;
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

namespace {

// All bytes of a file, or the reason they could not be read.
struct Bytes {
    QByteArray bytes;
    std::optional<FileError> error;
};

Bytes readBytes(QIODevice& device, const QString& fileName) {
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

Bytes readBytes(const QString& fileName) {
    // Some systems open a folder for reading without complaint; a folder is no text file.
    if (QFileInfo(fileName).isDir()) {
        const auto reason = std::make_error_code(std::errc::is_a_directory).message();
        return {{}, readError(fileName, QString::fromStdString(reason))};
    }
    QFile file(fileName);
    return readBytes(file, fileName);
}

} // namespace

QString decodeText(const QByteArray& bytes) {
    const auto& table = byteToChar();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char byte : bytes)
        *out++ = table[static_cast<unsigned char>(byte)];
    return text;
}

ReadResult read(const QString& fileName) {
    Bytes file = readBytes(fileName);
    return {decode(file.bytes), std::move(file.error)};
}

ReadResult read(QIODevice& device, const QString& fileName) {
    Bytes file = readBytes(device, fileName);
    return {decode(file.bytes), std::move(file.error)};
}

TextReadResult readText(const QString& fileName) {
    Bytes file = readBytes(fileName);
    return {decodeText(file.bytes), std::move(file.error)};
}

TextReadResult readText(QIODevice& device, const QString& fileName) {
    Bytes file = readBytes(device, fileName);
    return {decodeText(file.bytes), std::move(file.error)};
}

} // namespace vezha::Cp1251TextFile
