// libFuzzer target: any bytes as a notes' side-car file, which a person may have edited into
// anything. Stops when a note read does not read back the same once written as the program
// writes it, or when a line told as bad is no line of the input.

#include "FuzzCheck.h"
#include "LineEnds.h"
#include "Note.h"
#include "NotesFormat.h"
#include "NotesReader.h"

#include <QByteArray>
#include <cstdint>

using namespace vezha;

namespace {

// Lines as the reader counts them: line ends as data files have them, a last line without one.
int linesOf(const QByteArray& bytes) {
    int lines = 0;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    for (qsizetype from = 0; from < size; ++lines) {
        const qsizetype end = LineEnds::find(data, from, size);
        from = end < size ? LineEnds::skip(data, end, size) : size;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto last : {NotesReader::LastLine::Taken, NotesReader::LastLine::Awaited}) {
        const NotesReader::Result result = NotesReader::read(bytes, last);
        const int lines = linesOf(bytes);
        CHECK(result.notes.size() + result.errors.size() <= size_t(lines));
        int before = 0;
        for (const ReadError& error : result.errors) {
            CHECK(error.line > before && error.line <= lines);
            CHECK(!error.message.isEmpty());
            before = error.line;
        }
        for (const Note& note : result.notes) {
            CHECK(note.at.isValid() && !note.text.trimmed().isEmpty());
            const QByteArray line = NotesFormat::line(note).toUtf8();
            CHECK(!line.contains('\n') && !line.contains('\r'));
            const NotesReader::Result again = NotesReader::read(line);
            CHECK(again.errors.empty() && again.notes.size() == 1 && again.notes[0] == note);
        }
    }
    return 0;
}
