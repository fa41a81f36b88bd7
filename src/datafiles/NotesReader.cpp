/*
 * Turns the bytes of a notes file into notes and numbered errors. read skips a UTF-8 byte-order
 * mark, splits the rest into lines with LineEnds and passes blank lines over. It hands every other
 * line to noteOf, which decodes it, splits it at its first tab, parses the time with
 * NotesFormat::timeFormat and unescapes the text. The device overload reads everything left and
 * defers to the byte overload.
 */
#include "NotesReader.h"

#include "LineEnds.h"
#include "NotesFormat.h"

#include <QIODevice>
#include <QStringDecoder>

namespace vezha {

namespace {

// The note of one line, or why it is none.
std::optional<Note> noteOf(QByteArrayView bytes, QString& why) {
    // Stateless: each line is decoded on its own, so a bad sequence cannot carry into the next
    // line.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString line = utf8(bytes);
    if (utf8.hasError()) {
        why = QStringLiteral("рядок не в кодуванні UTF-8");
        return std::nullopt;
    }
    // Only the first tab splits the line; any later raw tab stays in the text.
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0) {
        why = QStringLiteral("немає табуляції між часом і текстом примітки");
        return std::nullopt;
    }
    const QString timeText = line.left(tab);
    Note note;
    note.at = QDateTime::fromString(timeText, QLatin1String(NotesFormat::timeFormat));
    if (!note.at.isValid()) {
        why = QStringLiteral("час «%1» не такий, як 15.12.2026 10:20:30").arg(timeText);
        return std::nullopt;
    }
    const auto text = NotesFormat::unescape(line.mid(tab + 1), why);
    if (!text)
        return std::nullopt;
    // Text of nothing but whitespace is refused as well as no text at all.
    if (text->trimmed().isEmpty()) {
        why = QStringLiteral("примітка без тексту");
        return std::nullopt;
    }
    note.text = *text;
    return note;
}

bool isBlank(QByteArrayView bytes) {
    for (const char c : bytes)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

} // namespace

NotesReader::Result NotesReader::read(QByteArrayView bytes, LastLine last) {
    Result result;
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype from = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Blank lines are counted too, so an error's number is the line a text editor shows.
    int number = 0;
    while (from < size) {
        const qsizetype end = LineEnds::find(data, from, size);
        // A last line with no line end yet may be half written, so it is left for a later read.
        if (end == size && last == LastLine::Awaited)
            break;
        ++number;
        const QByteArrayView line(data + from, end - from);
        if (!isBlank(line)) {
            QString why;
            if (auto note = noteOf(line, why))
                result.notes.push_back(std::move(*note));
            else
                result.errors.push_back({number, why});
        }
        from = end < size ? LineEnds::skip(data, end, size) : size;
    }
    return result;
}

NotesReader::Result NotesReader::read(QIODevice& in, LastLine last) {
    if (!in.isReadable())
        return {{}, {{0, QStringLiteral("файл не відкрито для читання")}}};
    const QByteArray bytes = in.readAll();
    return read(QByteArrayView(bytes), last);
}

} // namespace vezha
