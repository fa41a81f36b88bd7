#include "DataFileReader.h"

#include "Cp1251TextFile.h"
#include "TextFormats.h"
#include "TextLineCursor.h"

namespace vezha {

namespace {

// The lines of a Windows-1251 text, each decoded as it is reached. A line's view stays valid
// while the next two lines are read (three buffers take turns): a whole record.
class Cp1251LineCursor {
public:
    explicit Cp1251LineCursor(QByteArrayView bytes) : bytes_(bytes) {}

    bool next(QStringView& line) {
        const qsizetype size = bytes_.size();
        if (pos_ >= size)
            return false;
        const char* const data = bytes_.data();
        qsizetype end = pos_;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        QString& buffer = buffers_[turn_];
        turn_ = (turn_ + 1) % 3;
        buffer.resize(end - pos_);
        char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
        const auto& table = Cp1251TextFile::characters();
        for (qsizetype i = pos_; i < end; ++i)
            *out++ = table[static_cast<unsigned char>(data[i])];
        line = buffer;
        pos_ = end + 1;
        if (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n')
            ++pos_;
        return true;
    }

private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    QString buffers_[3];
    int turn_ = 0;
};

// The reading itself, over any source of lines: `next(line)` gives the next line as a view (valid
// until two more lines have been read) or returns false at the end; `first(line)` takes line 0;
// `record(view, timeIndex)` takes each complete record, its time text being line `timeIndex`.
template <class Next, class First, class Record>
DataFileOutline readLines(const TextFormats& formats, Next next, First first, Record record) {
    DataFileOutline outline;
    QStringView line;
    if (!next(line)) {
        outline.error = ReadError{1, QStringLiteral("файл порожній")};
        return outline;
    }
    outline.firstLine = first(line);

    // A file holds thousands of records of the same day: each run of one date text is parsed once.
    QString lastDateText; // a copy: the line it came from may be gone when the next date comes
    QDate lastDate;
    const auto date = [&](QStringView text) -> Parsed<QDate> {
        if (lastDate.isValid() && text == lastDateText)
            return Parsed<QDate>::ok(lastDate);
        Parsed<QDate> parsed = formats.parseDate(text);
        if (parsed) {
            lastDateText = text.toString();
            lastDate = *parsed.value;
        }
        return parsed;
    };
    qsizetype index = 0; // of `line`
    const auto stop = [&](qsizetype at, QString message) {
        outline.error = ReadError{int(at + 1), std::move(message)};
        return outline;
    };

    if (const Parsed<QDate> firstDate = date(line); !firstDate)
        return stop(0, firstDate.error);

    do {
        const Parsed<QDate> day = date(line);
        if (!day)
            return stop(index, day.error);
        const QStringView dateLine = line;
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
        record(DataRecordView{*day.value, *time.value, dateLine, timeLine, *value.value},
               timeIndex);
        ++outline.records;
        ++index;
    } while (next(line));
    return outline;
}

// The whole content, every record kept: `keep(line, index)` turns line number `index` into a
// string of its own.
template <class Next, class Keep>
DataFileContent readAll(const TextFormats& formats, qsizetype expectedLines, Next next, Keep keep) {
    DataFileContent content;
    content.records.reserve(expectedLines / 3);
    DataFileOutline outline = readLines(
        formats, next, [&](QStringView line) { return keep(line, 0); },
        [&](const DataRecordView& r, qsizetype timeIndex) {
            content.records.append(
                DataRecord{r.date, r.time, keep(r.timeText, timeIndex), r.value});
        });
    content.firstLine = std::move(outline.firstLine);
    content.error = std::move(outline.error);
    return content;
}

} // namespace

DataFileReader::DataFileReader(const TextFormats& formats) : formats_(formats) {}

DataFileContent DataFileReader::read(const QStringList& lines) const {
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

DataFileContent DataFileReader::readText(QStringView text) const {
    TextLineCursor cursor(text);
    return readAll(
        formats_, text.size() / 8, [&](QStringView& line) { return cursor.next(line); },
        [](QStringView line, qsizetype) { return line.toString(); });
}

DataFileOutline
DataFileReader::readBytes(QByteArrayView bytes,
                          const std::function<void(const DataRecordView&)>& onRecord) const {
    Cp1251LineCursor cursor(bytes);
    return readLines(
        formats_, [&](QStringView& line) { return cursor.next(line); },
        [](QStringView line) { return line.toString(); },
        [&](const DataRecordView& r, qsizetype) { onRecord(r); });
}

} // namespace vezha
