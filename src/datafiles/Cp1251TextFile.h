#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <optional>

class QIODevice;

namespace vezha {

// Windows-1251 text files with CR LF line ends. Every call opens and closes its file.
namespace Cp1251TextFile {

// Whole: written to a temporary file that takes the name only once complete and on the disk
// (see WholeFile): an earlier file of that name stays as it was if writing fails.
enum class Mode { Truncate, Append, Whole };

// Durable: the lines are flushed to the disk (not only the page cache) before the call returns.
enum class Sync { None, Durable };

QByteArray encode(const QStringList& lines); // each line followed by CR LF
// Accepts CR, LF and CR LF; a final line end gives no extra empty line.
QStringList decode(const QByteArray& bytes);

// Creates (or truncates) or appends; nullopt on success. A failure names the file and the
// reason (see FileError::of), and takes back whatever part of the lines reached the file.
std::optional<FileError> write(const QString& fileName, const QStringList& lines, Mode mode,
                               Sync sync = Sync::None);

// The same for `count` lines made one by one by `lineAt`, written a piece at a time.
std::optional<FileError> write(const QString& fileName, qsizetype count,
                               const std::function<QString(qsizetype)>& lineAt, Mode mode,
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

} // namespace Cp1251TextFile

} // namespace vezha
