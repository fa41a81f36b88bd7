#pragma once

#include <QString>
#include <optional>

namespace vezha {

struct Note;

// The notes' side-car file: beside the data file, the same base name and ".notes" ("night.grf"
// has "night.notes"). UTF-8 text a person can read and change, one note a line:
//
//     15.12.2026 10:20:30<TAB>двері відчинено
//
// the local date and time to the second in this one spelling whatever the regional settings,
// a tab, and the text. A tab, a line end or a backslash in the text is written "\t", "\n", "\r"
// or "\\", so that a note is always one line. Lines end in CR LF when written; LF or a lone CR
// are read as well. Blank lines and a UTF-8 byte-order mark are passed over.
namespace NotesFormat {
inline constexpr const char* suffix = ".notes";
inline constexpr const char* timeFormat = "dd.MM.yyyy HH:mm:ss";

QString fileName(const QString& baseName); // base + ".notes"
// The base name of the session a data file (".grf") or a notes file belongs to: the name without
// that suffix, any other name as it is.
QString baseNameOf(const QString& fileName);
QString escape(const QString& text);
// nullopt with `why` set for an unknown escape or a backslash at the end.
std::optional<QString> unescape(const QString& text, QString& why);
// The note's line, without its line end.
QString line(const Note& note);
} // namespace NotesFormat

} // namespace vezha
