#include "DataFileLoader.h"

#include "Cp1251LineCursor.h"
#include "DataLineReader.h"
#include "DateSeparatorRule.h"
#include "LineEnds.h"
#include "RecordLines.h"
#include "TextFormats.h"

#include <QDate>
#include <algorithm>
#include <exception>
#include <thread>

namespace vezha {

namespace {

constexpr qsizetype kSmallestPart = 4 << 20; // below this a part is not worth a thread
constexpr int kMostParts = 8;
constexpr qsizetype kLinesBetweenChecks = 4096;

// One part of a file, read from a record's first line: its readings and whatever the whole
// needs to put them together.
struct Part {
    qsizetype begin = 0;
    qsizetype end = 0;
    Readings::Set set;
    std::vector<DisplayList::TextLine> dayHeaders; // where the date changes within the part
    DataFileOutline outline;                       // lines counted from the part's first
    qint32 firstDay = 0;
    qint32 lastDay = 0;
    bool cancelled = false;
};

class PartReader {
public:
    // The file is parsed in its own shape; the list shows its days in the settings in force.
    PartReader(const TextFormats& shape, const TextFormats& formats,
               DataFileLoader::Control control)
        : shape_(shape), formats_(formats), control_(std::move(control)) {}

    void read(QByteArrayView bytes, Part& part, qsizetype reserve) const {
        part.set.readings.reserve(std::size_t(reserve));
        Cp1251LineCursor cursor(bytes.first(part.end), part.begin);
        qsizetype lines = 0;
        qsizetype reported = part.begin;
        const auto next = [&](QStringView& line) {
            if (++lines % kLinesBetweenChecks == 0) {
                if (control_.bytesDone) {
                    control_.bytesDone->fetch_add(cursor.position() - reported,
                                                  std::memory_order_relaxed);
                    reported = cursor.position();
                }
                if (control_.stop.stop_requested()) {
                    part.cancelled = true;
                    return false;
                }
            }
            return cursor.next(line);
        };
        QString dayText;
        qint32 textDay = 0;
        std::vector<Reading>& readings = part.set.readings;
        part.outline = DataLineReader(shape_).read(
            next, [](QStringView line) { return line.toString(); },
            [&](const DataRecordView& r, qsizetype) {
                Reading reading = Readings::make(r.date, r.time, r.value, true);
                const auto index = qsizetype(readings.size());
                if (!formats_.isTimeText(r.time, r.timeText)) {
                    reading.ownTimeText = 1;
                    part.set.ownTimeTexts.insert(index, r.timeText.toString());
                }
                if (index == 0 || reading.day != textDay) {
                    // Date texts repeat record after record: each day is formatted once.
                    auto known = part.set.dayTexts.constFind(reading.day);
                    if (known == part.set.dayTexts.constEnd())
                        known = part.set.dayTexts.insert(reading.day, formats_.dateText(r.date));
                    dayText = *known;
                    textDay = reading.day;
                }
                if (index == 0)
                    part.firstDay = reading.day;
                else if (reading.day != part.lastDay)
                    part.dayHeaders.push_back({index, RecordLines::displayDayHeader(dayText)});
                part.lastDay = reading.day;
                readings.push_back(reading);
            });
        if (control_.bytesDone)
            control_.bytesDone->fetch_add(cursor.position() - reported, std::memory_order_relaxed);
    }

    // Where a record begins at or after `from`: the next line start from which a date, a time
    // and a value follow. -1 if none does within three lines.
    qsizetype recordStart(QByteArrayView bytes, qsizetype from) const {
        const char* const data = bytes.data();
        qsizetype pos = LineEnds::find(data, from, bytes.size());
        if (pos == bytes.size())
            return -1;
        pos = LineEnds::skip(data, pos, bytes.size());
        for (int attempt = 0; attempt < 3 && pos < bytes.size(); ++attempt) {
            Cp1251LineCursor cursor(bytes, pos);
            QStringView date, time, value;
            if (!cursor.next(date))
                return -1;
            const qsizetype afterDate = cursor.position();
            if (cursor.next(time) && cursor.next(value) && shape_.parseDate(date) &&
                shape_.parseTime(time) && TextFormats::parseValue(value))
                return pos;
            pos = afterDate;
        }
        return -1;
    }

private:
    const TextFormats& shape_;
    const TextFormats& formats_;
    DataFileLoader::Control control_;
};

} // namespace

DataFileLoader::DataFileLoader(const TextFormats& formats)
    : rule_(std::make_unique<const DateSeparatorRule>(formats.separatorRule())),
      formats_(std::make_unique<const TextFormats>(formats.locale(), *rule_)) {}

DataFileLoader::~DataFileLoader() = default;
DataFileLoader::DataFileLoader(DataFileLoader&&) noexcept = default;

LoadedDataFile DataFileLoader::load(QByteArrayView bytes) const {
    return load(bytes, Control{});
}

LoadedDataFile DataFileLoader::load(QByteArrayView bytes, Control control) const {
    const DataFileShapeResult shape = DataFileReader(*formats_).shapeOf(bytes);
    if (shape.error) {
        LoadedDataFile untold;
        Cp1251LineCursor lines(bytes);
        QStringView first;
        if (lines.next(first))
            untold.caption = first.toString();
        untold.error = shape.error;
        return untold;
    }
    const PartReader reader(shape.shape.formats(), *formats_, control);
    const qsizetype size = bytes.size();
    const auto cores = qsizetype(std::max(1u, std::thread::hardware_concurrency()));
    const int wanted =
        parts > 0
            ? parts
            : int(std::clamp<qsizetype>(std::min(cores, size / kSmallestPart), 1, kMostParts));

    // Parts begin where records begin; a file whose records cannot be found there is read whole.
    std::vector<Part> all(1);
    all[0].begin = 0;
    for (int k = 1; k < wanted; ++k) {
        const qsizetype start = reader.recordStart(bytes, size * k / wanted);
        if (start > all.back().begin && start < size) {
            all.back().end = start;
            all.emplace_back().begin = start;
        }
    }
    all.back().end = size;

    // A record takes some 28 bytes; the first part takes room for all, so that the others are
    // added to it without moving it.
    const auto reserveFor = [](qsizetype bytes) { return bytes / 24 + 16; };
    {
        std::vector<std::exception_ptr> failures(all.size());
        std::vector<std::jthread> threads;
        for (std::size_t k = 1; k < all.size(); ++k) {
            threads.emplace_back([&, k] {
                try {
                    reader.read(bytes, all[k], reserveFor(all[k].end - all[k].begin));
                } catch (...) {
                    failures[k] = std::current_exception();
                }
            });
        }
        try {
            reader.read(bytes, all[0], reserveFor(size));
        } catch (...) {
            failures[0] = std::current_exception();
        }
        threads.clear(); // joins them: every part is finished before anything is looked at
        for (const std::exception_ptr& failure : failures)
            if (failure)
                std::rethrow_exception(failure);
    }

    LoadedDataFile loaded;
    if (std::any_of(all.begin(), all.end(), [](const Part& p) { return p.cancelled; })) {
        loaded.cancelled = true;
        return loaded;
    }
    // A part that stopped at an error, and every part after it, is read again in order from the
    // part's start: the error may be the file's own, or only a part begun in the wrong place.
    const auto broken =
        std::find_if(all.begin(), all.end() - 1, [](const Part& p) { return p.outline.error; });
    if (broken != all.end() - 1) {
        Part again;
        again.begin = broken->begin;
        again.end = size;
        all.erase(broken, all.end());
        if (control.bytesDone)
            control.bytesDone->store(again.begin, std::memory_order_relaxed);
        reader.read(bytes, again, reserveFor(size - again.begin));
        if (again.cancelled) {
            loaded.cancelled = true;
            return loaded;
        }
        all.push_back(std::move(again));
    }

    // Put together: the first part's readings take the others'.
    Readings::Set& set = loaded.readings;
    set = std::move(all[0].set);
    std::vector<DisplayList::TextLine>& lines = loaded.textLines;
    const std::optional<QString> firstLine = all[0].outline.firstLine;
    if (!set.readings.empty()) {
        lines.push_back({0, RecordLines::displayDayHeader(*firstLine)});
        lines.push_back({0, RecordLines::displayHeading1()});
        lines.push_back({0, RecordLines::displayHeading2()});
    }
    for (const DisplayList::TextLine& header : all[0].dayHeaders)
        lines.push_back(header);
    qsizetype linesBefore = all[0].outline.records * 3;
    std::optional<ReadError> error = all[0].outline.error;
    qint32 lastDay = all[0].lastDay;
    bool anyReadings = !set.readings.empty();
    for (std::size_t k = 1; k < all.size(); ++k) {
        if (control.stop.stop_requested()) { // each part's readings are a large copy
            loaded = LoadedDataFile{};
            loaded.cancelled = true;
            return loaded;
        }
        Part& part = all[k];
        const auto offset = qsizetype(set.readings.size());
        if (!part.set.readings.empty()) {
            if (anyReadings && part.firstDay != lastDay)
                lines.push_back({offset, RecordLines::displayDayHeader(
                                             part.set.dayTexts.value(part.firstDay))});
            lastDay = part.lastDay;
            anyReadings = true;
        }
        for (const DisplayList::TextLine& header : part.dayHeaders)
            lines.push_back({header.readingsBefore + offset, header.text});
        set.readings.insert(set.readings.end(), part.set.readings.begin(), part.set.readings.end());
        for (auto it = part.set.ownTimeTexts.constBegin(); it != part.set.ownTimeTexts.constEnd();
             ++it)
            set.ownTimeTexts.insert(it.key() + offset, it.value());
        for (auto it = part.set.dayTexts.constBegin(); it != part.set.dayTexts.constEnd(); ++it)
            set.dayTexts.insert(it.key(), it.value());
        if (part.outline.error)
            error =
                ReadError{int(linesBefore) + part.outline.error->line, part.outline.error->message};
        linesBefore += part.outline.records * 3;
        std::vector<Reading>().swap(part.set.readings);
    }

    const bool firstDateRead = firstLine && !(error && error->line == 1);
    if (firstDateRead && lines.empty()) {
        lines.push_back({0, RecordLines::displayDayHeader(*firstLine)});
        lines.push_back({0, RecordLines::displayHeading1()});
        lines.push_back({0, RecordLines::displayHeading2()});
    }
    // An empty file is a session that ended before its first reading: its list is the end line.
    if ((firstDateRead || !firstLine) && !error)
        lines.push_back({qsizetype(set.readings.size()), RecordLines::endLine()});
    loaded.caption = firstLine;
    loaded.error = std::move(error);
    return loaded;
}

} // namespace vezha
