/*
 * Writes notes as CSV bytes: the header, then one row for each note.
 */
#include "NotesCsv.h"

#include "Note.h"

namespace vezha::NotesCsv {

namespace {

QByteArray field(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // A field is quoted only when it holds a comma, a quote or a line end, with each inner quote
    // doubled: a"b becomes "a""b".
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') &&
        !bytes.contains('\r'))
        return bytes;
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

} // namespace

QByteArray write(const std::vector<Note>& notes) {
    QByteArray out(header);
    for (const Note& note : notes) {
        out += note.at.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1();
        out += ',';
        out += field(note.text);
        out += "\r\n";
    }
    return out;
}

} // namespace vezha::NotesCsv
