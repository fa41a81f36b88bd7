#pragma once

#include <QByteArray>
#include <vector>

namespace vezha {

struct Note;

// Notes as CSV for spreadsheets, in the readings' conventions (CsvWriter): UTF-8, the header
// "datetime,note", one row a note with its local date and time in ISO 8601 to the second, CR LF
// after every line. A text that holds a comma, a quote or a line end is quoted as RFC 4180 says.
namespace NotesCsv {
inline constexpr const char* header = "datetime,note\r\n";
QByteArray write(const std::vector<Note>& notes);
} // namespace NotesCsv

} // namespace vezha
