/*
 * Both readers go through readAll, which first asks DataLineReader for the file's shape over one
 * pass of the lines, then reads records over a second pass from a fresh source. Each restart()
 * must therefore give the lines again from the first one. The readers differ in how a kept line
 * becomes a string: read hands back the list's own entries, and readText copies each view.
 */
#include "ReferenceDataFileReader.h"

#include "DataLineReader.h"
#include "TextLineCursor.h"

#include <memory>

namespace {

// `keep(line, index)` turns line number `index` into a string of its own; `restart()` gives a
// source of the same lines from the first on, for telling the file's shape first.
template <class Restart, class Keep>
DataFileContent readAll(const vezha::TextFormats& current, qsizetype expectedLines, Restart restart,
                        Keep keep) {
    DataFileContent content;
    // The record pass below uses the formats this shape yields, not `current`.
    const vezha::DataFileShapeResult shape = vezha::DataLineReader::shapeOf(current, restart());
    auto next = restart();
    if (shape.error) {
        QStringView first;
        if (next(first))
            content.firstLine = keep(first, 0);
        content.error = shape.error;
        return content;
    }
    const vezha::TextFormats& formats = shape.shape.formats();
    // A record spans three lines, so 300 lines reserve 100 records; readText's estimate of
    // text.size() / 8 is only as good as its guess at line length.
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
    return readAll(
        formats_, lines.size(),
        [&] {
            return [&lines, next = qsizetype(0)](QStringView& line) mutable {
                if (next >= lines.size())
                    return false;
                line = lines[next++];
                return true;
            };
        },
        [&](QStringView, qsizetype index) { return lines[index]; }); // shared, not copied
}

DataFileContent ReferenceDataFileReader::readText(QStringView text) const {
    return readAll(
        formats_, text.size() / 8,
        [text] {
            // Copies of this lambda share one cursor and advance it together.
            return [cursor = std::make_shared<TextLineCursor>(text)](QStringView& line) {
                return cursor->next(line);
            };
        },
        [](QStringView line, qsizetype) { return line.toString(); });
}
