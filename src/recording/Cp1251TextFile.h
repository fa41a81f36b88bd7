#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

class QIODevice;

namespace vezha {

// Windows-1251 text files with CR LF line ends. Every call opens and closes its file.
namespace Cp1251TextFile {

enum class Mode { Truncate, Append };

// Durable: the lines are flushed to the disk (not only the page cache) before the call returns.
enum class Sync { None, Durable };

QByteArray encode(const QStringList& lines); // each line followed by CR LF
// Accepts CR, LF and CR LF; a final line end gives no extra empty line.
QStringList decode(const QByteArray& bytes);

// Creates (or truncates) or appends; nullopt on success.
std::optional<FileError> write(const QString& fileName, const QStringList& lines, Mode mode,
                               Sync sync = Sync::None);

struct ReadResult {
    QStringList lines;
    std::optional<FileError> error;
};
ReadResult read(const QString& fileName);
ReadResult read(QIODevice& device, const QString& fileName);

} // namespace Cp1251TextFile

} // namespace vezha
