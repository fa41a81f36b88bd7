#pragma once

#include "DataFileReader.h"
#include "Note.h"

#include <QByteArrayView>

class QIODevice;
#include <vector>

namespace vezha {

// Reads the notes' side-car file (NotesFormat): every good line a note, in the file's order;
// a line that is not one is told with its line number and reason and passed over, the rest
// still read.
class NotesReader {
public:
    struct Result {
        std::vector<Note> notes;
        std::vector<ReadError> errors;
    };
    enum class LastLine {
        Taken,   // a last line without its line end counts: a person's editor may leave it so
        Awaited, // it is still being written: left for later
    };

    static Result read(QByteArrayView bytes, LastLine last = LastLine::Taken);
    // Everything left in `in`; one not open for reading is one error at line 0.
    static Result read(QIODevice& in, LastLine last = LastLine::Taken);
};

} // namespace vezha
