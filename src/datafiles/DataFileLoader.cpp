#include "DataFileLoader.h"

#include "Cp1251LineCursor.h"
#include "DataLineReader.h"
#include "DateSeparatorRule.h"
#include "LineEnds.h"
#include "RecordLines.h"
#include "TextFormats.h"

#include <QDate>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

namespace vezha {

namespace {

constexpr int kMostThreads = 8;
// Blocks handed on but not yet put together, a thread: what the file's bytes take at a time.
constexpr int kBlocksAThread = 2;
// The bytes at the end of what is held that are walked line by line to find where its last whole
// record ends; before them line ends are only counted, several times quicker.
constexpr qsizetype kWalked = qsizetype(16) << 10;
// A record whose lines are none too long is shorter than this: more bytes without a whole record
// hold a line too long, at which any reading stops.
constexpr qsizetype kLongestRecord = 3 * (DataLineReader::longestLine + 3);

// Bytes that begin with a record's first line and end after a record's last line end, or at the
// end of the file.
struct Block {
    QByteArray bytes;
    qsizetype index = 0;     // in the file's order
    qsizetype firstLine = 0; // the file's line number of its first line, counted from 0
};

// One block read: its readings and whatever the whole needs to put them together.
struct Part {
    Readings::Set set;
    std::vector<DisplayList::TextLine> dayHeaders; // where the date changes within the block
    DataFileOutline outline;                       // lines counted from the block's first
    qsizetype firstLine = 0;
    qsizetype bytes = 0;
    qint32 firstDay = 0;
    qint32 lastDay = 0;
    std::exception_ptr failure;
};

// Line ends in the first `size` bytes, the last of which is an LF: an LF always ends a line end,
// and a CR does unless an LF follows it. Counted in runs short enough for a byte to hold each
// run's count, with no branch a byte, so that the compiler takes the bytes many at a time.
qsizetype countLineEnds(const char* data, qsizetype size) {
    const auto* const p = reinterpret_cast<const unsigned char*>(data);
    qsizetype count = 1;
    for (qsizetype i = 0; i + 1 < size;) {
        const qsizetype run = std::min<qsizetype>(255, size - 1 - i);
        unsigned char inRun = 0;
        for (qsizetype k = i; k < i + run; ++k)
            inRun += (p[k] == '\n') | ((p[k] == '\r') & (p[k + 1] != '\n'));
        count += inRun;
        i += run;
    }
    return count;
}

struct Cut {
    qsizetype end = 0;   // past the last whole record's line end; 0 when there is none
    qsizetype lines = 0; // before `end`
};

// Where the last whole record ends in bytes that begin with a record's first line. `more`: bytes
// follow, so that a CR at the very end may yet be half of a CR LF.
Cut lastRecordEnd(QByteArrayView bytes, bool more) {
    const char* const data = bytes.data();
    const qsizetype size = bytes.size();
    const auto walk = [&](qsizetype pos, qsizetype lines) {
        Cut cut;
        while (pos < size) {
            const qsizetype end = LineEnds::find(data, pos, size);
            if (end == size || !LineEnds::isSettled(data, end, size, more))
                break;
            pos = LineEnds::skip(data, end, size);
            if (++lines % 3 == 0)
                cut = {pos, lines};
        }
        return cut;
    };
    // The byte after an LF always begins a line: up to there the line ends are only counted.
    if (size > kWalked) {
        const qsizetype lf = QByteArrayView(data, size - kWalked).lastIndexOf('\n');
        if (lf >= 0) {
            const Cut cut = walk(lf + 1, countLineEnds(data, lf + 1));
            if (cut.end > 0)
                return cut;
        }
    }
    return walk(0, 0);
}

// Past the last line end of `bytes` that more bytes cannot change.
qsizetype settledEnd(QByteArrayView bytes, bool more) {
    qsizetype end = bytes.size();
    if (!more)
        return end;
    if (end > 0 && bytes[end - 1] == '\r')
        --end; // its LF may yet come
    while (end > 0 && !LineEnds::isEndByte(bytes[end - 1]))
        --end;
    return end;
}

class BlockParser {
public:
    // The file is parsed in its own shape; the list shows its days in the settings in force.
    BlockParser(const TextFormats& shape, const TextFormats& formats)
        : shape_(shape), formats_(formats) {}

    Part parse(const Block& block) const {
        Part part;
        part.firstLine = block.firstLine;
        part.bytes = block.bytes.size();
        // A record takes some 24 bytes at least.
        part.set.readings.reserve(std::size_t(block.bytes.size() / 20 + 16));
        Cp1251LineCursor cursor(block.bytes);
        QString dayText;
        qint32 textDay = 0;
        std::vector<Reading>& readings = part.set.readings;
        part.outline = DataLineReader(shape_).read(
            [&](QStringView& line) { return cursor.next(line); },
            [](QStringView line) { return line.toString(); },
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
        return part;
    }

private:
    const TextFormats& shape_;
    const TextFormats& formats_;
};

// Puts the blocks' parts together in the file's order, up to the first error.
class Assembly {
public:
    explicit Assembly(qsizetype expectedBytes) : expectedBytes_(expectedBytes) {}

    bool ended() const { return error_.has_value(); }

    void add(Part& part) {
        Readings::Set& set = loaded_.readings;
        std::vector<DisplayList::TextLine>& lines = loaded_.textLines;
        if (first_) {
            first_ = false;
            firstLine_ = part.outline.firstLine;
            const auto records = qsizetype(part.set.readings.size());
            if (records > 0 && expectedBytes_ > part.bytes) {
                // Room for the whole file's readings at once, a little more than the first
                // block's share says: what is never touched takes no memory.
                const qsizetype expected =
                    expectedBytes_ / std::max<qsizetype>(1, part.bytes / records);
                set.readings.reserve(std::size_t(expected + expected / 8 + 16));
            }
        }
        const auto offset = qsizetype(set.readings.size());
        if (!part.set.readings.empty()) {
            if (!anyReadings_) {
                lines.push_back({0, RecordLines::displayDayHeader(*firstLine_)});
                lines.push_back({0, RecordLines::displayHeading1()});
                lines.push_back({0, RecordLines::displayHeading2()});
            } else if (part.firstDay != lastDay_) {
                lines.push_back({offset, RecordLines::displayDayHeader(
                                             part.set.dayTexts.value(part.firstDay))});
            }
            lastDay_ = part.lastDay;
            anyReadings_ = true;
        }
        for (const DisplayList::TextLine& header : part.dayHeaders)
            lines.push_back({header.readingsBefore + offset, header.text});
        if (set.readings.empty() && set.readings.capacity() < part.set.readings.size())
            set.readings = std::move(part.set.readings);
        else
            set.readings.insert(set.readings.end(), part.set.readings.begin(),
                                part.set.readings.end());
        std::vector<Reading>().swap(part.set.readings);
        for (auto it = part.set.ownTimeTexts.constBegin(); it != part.set.ownTimeTexts.constEnd();
             ++it)
            set.ownTimeTexts.insert(it.key() + offset, it.value());
        for (auto it = part.set.dayTexts.constBegin(); it != part.set.dayTexts.constEnd(); ++it)
            set.dayTexts.insert(it.key(), it.value());
        if (part.outline.error)
            error_ = ReadError{int(part.firstLine) + part.outline.error->line,
                               part.outline.error->message};
    }

    LoadedDataFile finish() {
        std::vector<DisplayList::TextLine>& lines = loaded_.textLines;
        const bool firstDateRead = firstLine_ && !(error_ && error_->line == 1);
        if (firstDateRead && lines.empty()) {
            lines.push_back({0, RecordLines::displayDayHeader(*firstLine_)});
            lines.push_back({0, RecordLines::displayHeading1()});
            lines.push_back({0, RecordLines::displayHeading2()});
        }
        // An empty file is a session that ended before its first reading: its list is the end
        // line.
        if ((firstDateRead || !firstLine_) && !error_)
            lines.push_back({qsizetype(loaded_.readings.readings.size()), RecordLines::endLine()});
        loaded_.caption = firstLine_;
        loaded_.error = error_;
        return std::move(loaded_);
    }

private:
    qsizetype expectedBytes_;
    LoadedDataFile loaded_;
    std::optional<QString> firstLine_;
    std::optional<ReadError> error_;
    qint32 lastDay_ = 0;
    bool anyReadings_ = false;
    bool first_ = true;
};

// The threads that parse blocks, and the parts they leave until they are put together in order.
class Parsers {
public:
    Parsers(const BlockParser& parser, int threads, DataFileLoader::Control control)
        : parser_(parser), threads_(threads), control_(std::move(control)) {}

    ~Parsers() {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
            queue_.clear(); // blocks not begun are not needed any more
        }
        changed_.notify_all();
        workers_.clear(); // each ends after the block it is parsing
    }

    // Waits while too many blocks are on their way, putting together those parsed meanwhile.
    void hand(Block block, Assembly& assembly) {
        if (workers_.empty())
            for (int k = 0; k < threads_; ++k)
                workers_.emplace_back([this] { work(); });
        takeParsed(assembly,
                   [&] { return handed_ - taken_ < qsizetype(threads_) * kBlocksAThread; });
        if (assembly.ended())
            return;
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(block));
        }
        ++handed_;
        changed_.notify_all();
    }

    // Puts together every block handed on, or those before an error.
    void finish(Assembly& assembly) {
        takeParsed(assembly, [&] { return taken_ == handed_; });
    }

private:
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return closing_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            Block block = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            Part part;
            try {
                if (!control_.stop.stop_requested())
                    part = parser_.parse(block);
                if (control_.bytesDone)
                    control_.bytesDone->fetch_add(block.bytes.size(), std::memory_order_relaxed);
            } catch (...) {
                part.failure = std::current_exception();
            }
            block.bytes = QByteArray(); // its bytes go as soon as it is parsed
            lock.lock();
            parsed_.emplace(block.index, std::move(part));
            changed_.notify_all();
        }
    }

    // Puts together, in order, the parts parsed so far until `enough` holds or an error ends it.
    template <class Enough> void takeParsed(Assembly& assembly, Enough enough) {
        std::unique_lock lock(mutex_);
        while (!enough() && !assembly.ended() && !control_.stop.stop_requested()) {
            const auto next = parsed_.find(taken_);
            if (next == parsed_.end()) {
                // Woken by a part or, on a stop request, at the latest within a short while.
                changed_.wait_for(lock, std::chrono::milliseconds(20));
                continue;
            }
            Part part = std::move(next->second);
            parsed_.erase(next);
            ++taken_;
            lock.unlock();
            if (part.failure)
                std::rethrow_exception(part.failure);
            assembly.add(part);
            part = Part(); // its copies go here, not under the lock
            lock.lock();
        }
    }

    const BlockParser& parser_;
    const int threads_;
    DataFileLoader::Control control_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Block> queue_;
    std::map<qsizetype, Part> parsed_;
    bool closing_ = false;
    qsizetype handed_ = 0;
    qsizetype taken_ = 0;
    std::vector<std::jthread> workers_; // last: they end before what they use goes
};

LoadedDataFile cancelledLoad() {
    LoadedDataFile loaded;
    loaded.cancelled = true;
    return loaded;
}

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
    qsizetype at = 0;
    const Source source = [&](QByteArray& into, qsizetype most) {
        if (at >= bytes.size())
            return false;
        const qsizetype n = std::min(most, bytes.size() - at);
        into.append(bytes.sliced(at, n));
        at += n;
        return true;
    };
    return load(source, bytes.size(), std::move(control));
}

LoadedDataFile DataFileLoader::load(const Source& source, qsizetype expectedBytes,
                                    Control control) const {
    QByteArray pending; // from a record's first line on
    bool more = true;
    const auto read = [&](qsizetype most) {
        const qsizetype wanted = pending.size() + most;
        while (more && pending.size() < wanted)
            more = source(pending, wanted - pending.size());
    };
    // After an error the rest is read all the same: a caller may ask whether the source ended
    // early.
    const auto drain = [&] {
        QByteArray scrap;
        while (more && !control.stop.stop_requested()) {
            scrap.clear();
            more = source(scrap, blockSize);
        }
    };

    // The shape is told from the first records; in the rare file where they do not tell it, more
    // is read until they do.
    read(blockSize);
    DataFileShapeResult shape;
    for (;;) {
        Cp1251LineCursor cursor(QByteArrayView(pending).first(settledEnd(pending, more)));
        bool ranOut = false;
        shape = DataLineReader::shapeOf(*formats_, [&](QStringView& line) {
            ranOut = !cursor.next(line);
            return !ranOut;
        });
        if (!ranOut || !more)
            break;
        if (control.stop.stop_requested())
            return cancelledLoad();
        read(std::max(blockSize, pending.size()));
    }
    if (shape.error) {
        LoadedDataFile untold;
        Cp1251LineCursor lines(pending);
        QStringView first;
        if (lines.next(first))
            untold.caption = first.toString();
        untold.error = shape.error;
        drain();
        return control.stop.stop_requested() ? cancelledLoad() : untold;
    }

    if (control.stop.stop_requested())
        return cancelledLoad();
    const BlockParser parser(shape.shape.formats(), *formats_);
    Assembly assembly(expectedBytes);
    if (!more) { // one block: no thread is worth starting
        if (!pending.isEmpty()) {
            Part part = parser.parse({std::move(pending), 0, 0});
            if (control.bytesDone)
                control.bytesDone->fetch_add(part.bytes, std::memory_order_relaxed);
            assembly.add(part);
        }
        return assembly.finish();
    }

    const auto cores = int(std::max(1u, std::thread::hardware_concurrency()));
    Parsers parsers(parser, parts > 0 ? parts : std::min(cores, kMostThreads), control);
    qsizetype index = 0;
    qsizetype line = 0;
    bool first = true;
    while (!assembly.ended()) {
        if (control.stop.stop_requested())
            return cancelledLoad();
        if (!first)
            read(blockSize);
        first = false;
        if (pending.isEmpty())
            break;
        bool last = !more;
        Cut cut = last ? Cut{pending.size(), 0} : lastRecordEnd(pending, more);
        if (!last && cut.end == 0) {
            if (pending.size() <= kLongestRecord)
                continue;
            // A line too long: the reading stops at it, within these bytes.
            cut.end = pending.size();
            last = true;
        }
        Block block{std::move(pending), index++, line};
        line += cut.lines;
        pending = QByteArrayView(block.bytes).sliced(cut.end).toByteArray();
        block.bytes.truncate(cut.end);
        parsers.hand(std::move(block), assembly);
        if (last)
            break;
    }
    parsers.finish(assembly);
    drain();
    if (control.stop.stop_requested())
        return cancelledLoad();
    return assembly.finish();
}

} // namespace vezha
