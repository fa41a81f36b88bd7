/*
 * Loads the notes file whole for NotesReader, and appends one note as a UTF-8 line ended by CR LF.
 * Loading refuses a symbolic link and tells a missing file apart from one that fails to read.
 * Appending goes through SessionFileHandle, makes the file when it is absent, and puts a line end
 * first when the last byte is none.
 */
#include "NotesFile.h"

#include "LineEnds.h"
#include "Note.h"
#include "NotesFormat.h"
#include "RegularFile.h"
#include "SessionFileHandle.h"

#include <QFile>
#include <QFileInfo>

namespace vezha {

namespace {

// Whether the file's last byte ends a line (true for an empty file).
bool endsWithLineEnd(const QString& fileName, qint64 size) {
    if (size == 0)
        return true;
    QFile file(fileName);
    char last = 0;
    // A file that cannot be opened or read here counts as ending in a line end, so nothing is put
    // before the note.
    return !file.open(QIODevice::ReadOnly) || !file.seek(size - 1) || !file.getChar(&last) ||
           LineEnds::isEndByte(last);
}

} // namespace

NotesFile::Loaded NotesFile::load(const QString& fileName, NotesReader::LastLine last) {
    Loaded loaded;
    const QFileInfo info(fileName);
    if (info.isSymLink()) {
        loaded.error =
            FileError::of(FileError::Operation::Read, fileName, SessionFileHandle::linkText());
        return loaded;
    }
    if (!info.exists()) {
        loaded.missing = true;
        return loaded;
    }
    RegularFile file(fileName);
    if (auto error = file.open()) {
        loaded.error = error;
        return loaded;
    }
    loaded.size = file.sizeAtOpening();
    loaded.modified = info.lastModified();
    QByteArray bytes;
    while (file.readBlock(bytes, 1 << 16)) {
    }
    if (file.error()) {
        loaded.error = file.error();
        return loaded;
    }
    loaded.read = NotesReader::read(QByteArrayView(bytes), last);
    return loaded;
}

std::optional<FileError> NotesFile::append(const QString& fileName, const Note& note) {
    SessionFileHandle handle(fileName);
    std::optional<FileError> error = handle.open(SessionFileHandle::Open::Existing);
    // The file is made only when it was not found; if another writer made it first, it is opened
    // as existing once more.
    if (error && handle.notFound()) {
        error = handle.open(SessionFileHandle::Open::New);
        if (error) // made meanwhile by another writer
            error = handle.open(SessionFileHandle::Open::Existing);
    }
    if (error)
        return error;
    QByteArray bytes = (NotesFormat::line(note) + QLatin1String("\r\n")).toUtf8();
    if (!endsWithLineEnd(fileName, handle.size()))
        bytes.prepend("\r\n");
    return handle.appendBytes(bytes);
}

} // namespace vezha
