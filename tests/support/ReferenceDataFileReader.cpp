#include "ReferenceDataFileReader.h"

#include "DataLineReader.h"
#include "TextLineCursor.h"

namespace {

// `keep(line, index)` turns line number `index` into a string of its own.
template <class Next, class Keep>
DataFileContent readAll(const vezha::TextFormats& formats, qsizetype expectedLines, Next next,
                        Keep keep) {
    DataFileContent content;
    content.records.reserve(expectedLines / 3);
    vezha::DataFileOutline outline = vezha::DataLineReader(formats).read(
        next, [&](QStringView line) { return keep(line, 0); },
        [&](const vezha::DataRecordView& r, qsizetype timeIndex) {
            content.records.append(
                DataRecord{r.date, r.time, keep(r.timeText, timeIndex), r.value});
        });
    content.firstLine = std::move(outline.firstLine);
    content.error = std::move(outline.error);
    return content;
}

} // namespace

DataFileContent ReferenceDataFileReader::read(const QStringList& lines) const {
    qsizetype next = 0;
    return readAll(
        formats_, lines.size(),
        [&](QStringView& line) {
            if (next >= lines.size())
                return false;
            line = lines[next++];
            return true;
        },
        [&](QStringView, qsizetype index) { return lines[index]; }); // shared, not copied
}

DataFileContent ReferenceDataFileReader::readText(QStringView text) const {
    TextLineCursor cursor(text);
    return readAll(
        formats_, text.size() / 8, [&](QStringView& line) { return cursor.next(line); },
        [](QStringView line, qsizetype) { return line.toString(); });
}
