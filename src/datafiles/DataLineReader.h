#pragma once

#include "Cp1251LineCursor.h"
#include "DataFileReader.h"
#include "Parsed.h"
#include "ShapeDetector.h"
#include "TextFormats.h"

namespace vezha {

// The rules of a data file over any source of lines, so that a source that splits and decodes
// lines its own way reads exactly as the file reader does.
class DataLineReader {
public:
    explicit DataLineReader(const TextFormats& formats) : formats_(formats) {}

    // Longer than any line Вежа writes (a date, a time or a value): such a line is an error at
    // once, whatever it holds. A source of lines need not give more of a line than one character
    // over this (see Cp1251LineCursor).
    static constexpr qsizetype longestLine = Cp1251LineCursor::longestLine;

    // `next(line)` gives the next line as a view (valid until two more lines have been read) or
    // returns false at the end; `first(line)` takes line 0 and returns it as a string of its own;
    // `record(view, timeIndex)` takes each complete record, its time text being line `timeIndex`.
    template <class Next, class First, class Record>
    DataFileOutline read(Next next, First first, Record record) const;

    // The shape of the file whose lines `next` gives from the first on: its records are read
    // until one tells (most often the first), never kept.
    template <class Next> static DataFileShapeResult shapeOf(const TextFormats& current, Next next);

private:
    const TextFormats& formats_;
};

template <class Next>
DataFileShapeResult DataLineReader::shapeOf(const TextFormats& current, Next next) {
    ShapeDetector detector(current);
    QStringView date, time, value;
    while (detector.state() == ShapeDetector::State::Undecided) {
        // A line too long or missing is the reader's to report, in the shape told so far.
        if (!next(date) || date.size() > longestLine || !next(time) || time.size() > longestLine) {
            detector.finish();
            break;
        }
        detector.feed(date, time);
        if (!next(value))
            detector.finish();
    }
    if (detector.state() == ShapeDetector::State::Unknown)
        return {DataFileShape::current(current),
                ReadError{detector.problemLine(), detector.problem()}};
    return {detector.shape(), std::nullopt};
}

template <class Next, class First, class Record>
DataFileOutline DataLineReader::read(Next next, First first, Record record) const {
    DataFileOutline outline;
    QStringView line;
    if (!next(line))
        return outline;  // what a session leaves that ended before its first reading
    qsizetype index = 0; // of `line`
    const auto stop = [&](qsizetype at, QString message) {
        // The texts in a message quote the line: a NUL in it would end the message early where
        // it is shown, and it is the fault itself.
        if (at == index && line.contains(QChar(u'\0')))
            message = QStringLiteral("рядок містить нульовий байт (NUL)");
        outline.error = ReadError{int(at + 1), std::move(message)};
        return outline;
    };
    // Said as such whatever the line holds: a source may give only its first characters.
    const auto tooLong = [&] { return line.size() > longestLine; };
    const auto stopTooLong = [&](qsizetype at) {
        outline.error = ReadError{
            int(at + 1), QStringLiteral("рядок задовгий: понад %1 символів").arg(longestLine)};
        return outline;
    };
    if (tooLong())
        return stopTooLong(0);
    outline.firstLine = first(line);

    // A file holds thousands of records of the same day: each run of one date text is parsed once.
    QString lastDateText; // a copy: the line it came from may be gone when the next date comes
    QDate lastDate;
    const auto date = [&](QStringView text) -> Parsed<QDate> {
        if (lastDate.isValid() && text == lastDateText)
            return Parsed<QDate>::ok(lastDate);
        Parsed<QDate> parsed = formats_.parseDate(text);
        if (parsed) {
            lastDateText = text.toString();
            lastDate = *parsed.value;
        }
        return parsed;
    };

    if (const Parsed<QDate> firstDate = date(line); !firstDate)
        return stop(0, firstDate.error);

    do {
        if (tooLong())
            return stopTooLong(index);
        const Parsed<QDate> day = date(line);
        if (!day)
            return stop(index, day.error);
        const QStringView dateLine = line;
        if (!next(line)) {
            outline.recordCut = true;
            return stop(index + 1, QStringLiteral("запис неповний: бракує часу"));
        }
        ++index;
        if (tooLong())
            return stopTooLong(index);
        const Parsed<QTime> time = formats_.parseTime(line);
        if (!time)
            return stop(index, time.error);
        const QStringView timeLine = line;
        const qsizetype timeIndex = index;
        if (!next(line)) {
            outline.recordCut = true;
            return stop(index + 1, QStringLiteral("запис неповний: бракує значення"));
        }
        ++index;
        if (tooLong())
            return stopTooLong(index);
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

} // namespace vezha
