/*
 * Maps notes to and from the lines of their side-car file. It names the file from a session's base
 * name and turns note text into one-line form and back. escape and unescape are inverses over the
 * same four sequences, so the text in any line() reads back unchanged.
 */
#include "NotesFormat.h"

#include "Note.h"

namespace vezha::NotesFormat {

QString fileName(const QString& baseName) {
    return baseName + QLatin1String(suffix);
}

QString baseNameOf(const QString& fileName) {
    // Both suffixes compare case-insensitively, so "night.GRF" gives "night". A name that is only
    // the suffix, such as ".notes", is returned whole so that the base is never empty.
    for (const QLatin1String known : {QLatin1String(".grf"), QLatin1String(suffix)}) {
        if (fileName.endsWith(known, Qt::CaseInsensitive) && fileName.size() > known.size())
            return fileName.chopped(known.size());
    }
    return fileName;
}

QString escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // The backslash is doubled, so a real backslash followed by "n" is written "\\n" and is
        // not read back as a line end.
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<QString> unescape(const QString& text, QString& why) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        // The increment moves onto the escaped character; reaching the end means the backslash has
        // none.
        if (++i == text.size()) {
            why = QStringLiteral("зворотна похила риска в кінці рядка: щоб записати її саму, "
                                 "напишіть \\\\");
            return std::nullopt;
        }
        switch (text[i].unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u't':
            out += u'\t';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        default:
            why = QStringLiteral("невідома послідовність «\\%1»: можна \\\\, \\t, \\n, \\r")
                      .arg(text[i]);
            return std::nullopt;
        }
    }
    return out;
}

QString line(const Note& note) {
    return note.at.toString(QLatin1String(timeFormat)) + u'\t' + escape(note.text);
}

} // namespace vezha::NotesFormat
