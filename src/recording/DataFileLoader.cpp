#include "DataFileLoader.h"

#include "DateTimeNumber.h"
#include "RecordLines.h"
#include "TextFormats.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <thread>

namespace vezha {

namespace {

// A million lines and labels are made per file: each in one allocation, without intermediate
// strings.
QString joined(std::initializer_list<QStringView> parts) {
    qsizetype size = 0;
    for (const QStringView part : parts)
        size += part.size();
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (const QStringView part : parts)
        out = std::copy(part.begin(), part.end(), out);
    return text;
}

void addHeader(QStringList& lines, const QString& dateText) {
    lines << RecordLines::displayDayHeader(dateText) << RecordLines::displayHeading1()
          << RecordLines::displayHeading2();
}

GraphSeries::Points graphPoints(const DataFileReader& reader, QByteArrayView bytes,
                                const TextFormats& formats) {
    GraphSeries::Points points;
    QDate textDate;
    QString dateText;
    reader.readBytes(bytes, [&](const DataRecordView& r) {
        // Date texts repeat record after record: format each day once.
        if (r.date != textDate) {
            textDate = r.date;
            dateText = formats.dateText(r.date);
        }
        points.push_back({DateTimeNumber::fromDate(r.date) + DateTimeNumber::fromTime(r.time),
                          double(r.value), joined({dateText, u" ", r.timeText}), GraphPoint::Blue});
    });
    return points;
}

// The first day header repeats line 0 as it stands; later ones are formatted from the date read.
DataFileOutline displayLines(const DataFileReader& reader, QByteArrayView bytes,
                             const TextFormats& formats, QStringList& lines) {
    lines.reserve(bytes.size() / 24 + 8); // a record takes about 28 bytes
    const QString sampleSeparator = RecordLines::sampleLine(QString(), QString());
    QDate first;
    QDate textDate;
    QString dateText;
    return reader.readBytes(bytes, [&](const DataRecordView& r) {
        if (lines.isEmpty()) { // the first record's date line is line 0
            addHeader(lines, r.dateText.toString());
            first = r.date;
        }
        if (r.date != first) {
            if (r.date != textDate) {
                textDate = r.date;
                dateText = formats.dateText(r.date);
            }
            lines << RecordLines::displayDayHeader(dateText);
            first = r.date;
        }
        char16_t digits[12];
        lines << joined({r.timeText, sampleSeparator, TextFormats::valueText(r.value, digits)});
    });
}

} // namespace

DataFileLoader::DataFileLoader(const TextFormats& formats) : formats_(formats) {}

LoadedDataFile DataFileLoader::load(QByteArrayView bytes) const {
    const DataFileReader reader(formats_);
    LoadedDataFile loaded;
    DataFileOutline outline;
    std::exception_ptr pointsFailure;
    {
        // The graph's points are made on a second core while this one makes the list's lines:
        // each reads the bytes for itself, and nothing is shared but the bytes and the formats,
        // both only read. A jthread, declared after all it writes to: it is joined when this
        // block ends, however it ends, an exception from the lines included.
        std::jthread pointMaker([&] {
            try {
                loaded.points = graphPoints(reader, bytes, formats_);
            } catch (...) {
                pointsFailure = std::current_exception();
            }
        });
        outline = displayLines(reader, bytes, formats_, loaded.lines);
    }
    if (pointsFailure)
        std::rethrow_exception(pointsFailure);

    const bool firstDateRead = outline.firstLine && !(outline.error && outline.error->line == 1);
    if (firstDateRead && loaded.lines.isEmpty())
        addHeader(loaded.lines, *outline.firstLine);
    if (firstDateRead && !outline.error)
        loaded.lines << RecordLines::endLine();
    loaded.caption = std::move(outline.firstLine);
    loaded.error = std::move(outline.error);
    return loaded;
}

} // namespace vezha
