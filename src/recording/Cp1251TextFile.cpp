#include "Cp1251TextFile.h"

namespace vezha::Cp1251TextFile {

QByteArray encode(const QStringList&) { return {}; }
QStringList decode(const QByteArray&) { return {}; }
std::optional<FileError> write(const QString& f, const QStringList&, Mode, Sync) {
    return FileError{f, "stub"};
}
ReadResult read(const QString& f) { return {{}, FileError{f, "stub"}}; }
ReadResult read(QIODevice&, const QString& f) { return {{}, FileError{f, "stub"}}; }

} // namespace vezha::Cp1251TextFile
