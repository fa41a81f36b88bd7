#pragma once

#include "FileError.h"
#include "NotesReader.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace vezha {

struct Note;

// The notes' side-car file on the disk (NotesFormat). A note is added by appending its one whole
// line, the file opened and closed around it the safe way of a session's files (no link, no
// device or pipe); the data file and the log are never touched.
class NotesFile {
public:
    struct Loaded {
        NotesReader::Result read;
        std::optional<FileError> error; // could not be read at all
        bool missing = false;           // no such file: no notes yet, nothing wrong
        qint64 size = 0;
        QDateTime modified;
    };

    static Loaded load(const QString& fileName, NotesReader::LastLine last);
    // Made when missing. A last line a person left without its line end is ended first, so that
    // the note gets a line of its own.
    static std::optional<FileError> append(const QString& fileName, const Note& note);
};

} // namespace vezha
