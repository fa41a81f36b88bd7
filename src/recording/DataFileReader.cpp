#include "DataFileReader.h"

#include "TextFormats.h"
#include "TextLineCursor.h"

namespace vezha {

namespace {

// The reading itself, over any source of lines: `next(line)` gives the next line as a view or
// returns false at the end, `keep(line, index)` turns line number `index` into a string of its own.
template <class Next, class Keep>
DataFileContent readLines(const TextFormats& formats, qsizetype expectedLines, Next next,
                          Keep keep) {
    DataFileContent content;
    QStringView line;
    if (!next(line)) {
        content.error = ReadError{1, QStringLiteral("файл порожній")};
        return content;
    }
    content.firstLine = keep(line, 0);

    // A file holds thousands of records of the same day: each run of one date text is parsed once.
    QStringView lastDateText;
    QDate lastDate;
    const auto date = [&](QStringView text) -> Parsed<QDate> {
        if (lastDate.isValid() && text == lastDateText)
            return Parsed<QDate>::ok(lastDate);
        Parsed<QDate> parsed = formats.parseDate(text);
        if (parsed) {
            lastDateText = text;
            lastDate = *parsed.value;
        }
        return parsed;
    };
    qsizetype index = 0; // of `line`
    const auto stop = [&](qsizetype at, QString message) {
        content.error = ReadError{int(at + 1), std::move(message)};
        return content;
    };

    if (const Parsed<QDate> first = date(line); !first)
        return stop(0, first.error);

    content.records.reserve(expectedLines / 3);
    do {
        const Parsed<QDate> day = date(line);
        if (!day)
            return stop(index, day.error);
        if (!next(line))
            return stop(index + 1, QStringLiteral("запис неповний: бракує часу"));
        ++index;
        const Parsed<QTime> time = formats.parseTime(line);
        if (!time)
            return stop(index, time.error);
        const QStringView timeLine = line;
        const qsizetype timeIndex = index;
        if (!next(line))
            return stop(index + 1, QStringLiteral("запис неповний: бракує значення"));
        ++index;
        const Parsed<qint32> value = TextFormats::parseValue(line);
        if (!value)
            return stop(index, value.error);
        content.records.append(
            DataRecord{*day.value, *time.value, keep(timeLine, timeIndex), *value.value});
        ++index;
    } while (next(line));
    return content;
}

} // namespace

DataFileReader::DataFileReader(const TextFormats& formats) : formats_(formats) {}

DataFileContent DataFileReader::read(const QStringList& lines) const {
    qsizetype next = 0;
    return readLines(
        formats_, lines.size(),
        [&](QStringView& line) {
            if (next >= lines.size())
                return false;
            line = lines[next++];
            return true;
        },
        [&](QStringView, qsizetype index) { return lines[index]; }); // shared, not copied
}

DataFileContent DataFileReader::readText(QStringView text) const {
    TextLineCursor cursor(text);
    return readLines(
        formats_, text.size() / 8, [&](QStringView& line) { return cursor.next(line); },
        [](QStringView line, qsizetype) { return line.toString(); });
}

} // namespace vezha
