#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QStringList>
#include <array>
#include <optional>

class QIODevice;

namespace vezha {

// Windows-1251 text files with CR LF line ends. Every call opens and closes its file.
namespace Cp1251TextFile {

enum class Mode { Truncate, Append };

// Durable: the lines are flushed to the disk (not only the page cache) before the call returns.
enum class Sync { None, Durable };

QByteArray encode(const QStringList& lines); // each line followed by CR LF
// The character each byte stands for: the code page maps every byte to exactly one.
const std::array<char16_t, 256>& characters();
// Accepts CR, LF and CR LF; a final line end gives no extra empty line.
QStringList decode(const QByteArray& bytes);
// The whole text, line ends kept: one string however many lines (see TextLineCursor).
QString decodeText(const QByteArray& bytes);

// Creates (or truncates) or appends; nullopt on success. A failure names the file and the
// system's reason, and takes back whatever part of the lines reached the file.
std::optional<FileError> write(const QString& fileName, const QStringList& lines, Mode mode,
                               Sync sync = Sync::None);

struct ReadResult {
    QStringList lines;
    std::optional<FileError> error;
};
ReadResult read(const QString& fileName);
// From where the device stands to its end; a closed device is opened for reading and closed again.
ReadResult read(QIODevice& device, const QString& fileName);

// The file's bytes as they are, not decoded: for a reader that decodes as it goes.
struct BytesReadResult {
    QByteArray bytes;
    std::optional<FileError> error;
};
BytesReadResult readBytes(const QString& fileName);

// The same as one string: for large files, whose lines are better not copied one by one.
struct TextReadResult {
    QString text;
    std::optional<FileError> error;
};
TextReadResult readText(const QString& fileName);
TextReadResult readText(QIODevice& device, const QString& fileName);

} // namespace Cp1251TextFile

} // namespace vezha
