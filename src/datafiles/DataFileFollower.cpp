#include "DataFileFollower.h"

#include "Clock.h"
#include "Cp1251LineCursor.h"
#include "DataLineReader.h"
#include "FileError.h"
#include "TextFormats.h"
#include "Ticker.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <algorithm>

namespace vezha {

namespace {

// Enough of what was read to tell another file from this one: two records and more.
constexpr qsizetype kTail = 64;
// Read at one look, so that a flood of records never holds up the windows for long; the rest
// comes at the next look, queued at once.
constexpr qint64 kMostAtOnce = qint64(1) << 20;
// More than a record's three longest lines: bytes this long without a whole record in them are
// no record being written but a damaged one.
constexpr qsizetype kLongestPending = 3 * (DataLineReader::longestLine + 2);

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

DataFileFollower::Start DataFileFollower::Start::after(QByteArrayView bytes, qsizetype lines) {
    Start start;
    start.offset = bytes.size();
    start.lines = lines;
    start.tail = bytes.last(std::min(bytes.size(), kTail)).toByteArray();
    if (!bytes.isEmpty()) {
        start.afterCr = bytes.back() == '\r';
        start.lineOpen = !isLineEnd(bytes.back());
    }
    return start;
}

DataFileFollower::DataFileFollower(const TextFormats& formats, const Clock& clock, QObject* parent)
    : QObject(parent), formats_(formats), watcher_(new QFileSystemWatcher(this)),
      poll_(clock.makeTicker(this)) {
    poll_->setInterval(pollInterval);
    connect(poll_, &Ticker::timeout, this, &DataFileFollower::check);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &DataFileFollower::check);
}

DataFileFollower::~DataFileFollower() = default;

void DataFileFollower::start(const QString& fileName, const Start& from) {
    stop();
    fileName_ = fileName;
    at_ = from;
    shape_.reset();
    following_ = true;
    watcher_->addPath(fileName);
    poll_->start();
    queueCheck(); // what was written between the reading and now
}

void DataFileFollower::start(const QString& fileName) {
    start(fileName, Start{});
}

void DataFileFollower::stop() {
    following_ = false;
    poll_->stop();
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
}

void DataFileFollower::queueCheck() {
    if (std::exchange(checkQueued_, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            checkQueued_ = false;
            check();
        },
        Qt::QueuedConnection);
}

void DataFileFollower::end(ReadError why) {
    stop();
    emit ended(why);
}

void DataFileFollower::check() {
    if (!following_)
        return;
    // A file written anew under the name (a save through a temporary file) leaves the watcher
    // watching nothing: it watches the name again.
    if (!watcher_->files().contains(fileName_))
        watcher_->addPath(fileName_);

    const QFileInfo info(fileName_);
    if (!info.exists())
        return end({0, QStringLiteral("файл видалено або перейменовано")});
    if (!info.isFile()) // a pipe in its place would never end a read
        return end({0, QStringLiteral("на місці файлу тепер не звичайний файл")});
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        return end(
            {0, FileError::of(FileError::Operation::Read, fileName_, file.errorString()).reason});
    const qint64 size = file.size();
    if (size < at_.offset)
        return end({0, QStringLiteral("файл скоротився")});
    const qint64 tailStart = at_.offset - at_.tail.size();
    if (!file.seek(tailStart) || file.read(at_.tail.size()) != at_.tail)
        return end({0, QStringLiteral("файл замінено іншим")});
    if (size == at_.offset)
        return;
    const qint64 wanted = std::min(size - at_.offset, kMostAtOnce);
    const QByteArray fresh = file.read(wanted);
    file.close();
    if (fresh.isEmpty())
        return; // cut back to what was read meanwhile: the next look tells
    take(fresh);
    if (following_ && fresh.size() == kMostAtOnce)
        queueCheck();
}

void DataFileFollower::take(const QByteArray& fresh) {
    const qsizetype size = fresh.size();
    const char* const data = fresh.constData();
    qsizetype pos = 0;
    // The line end that the bytes read before were waiting for.
    if (at_.lineOpen) {
        if (!isLineEnd(data[0]))
            return end({int(at_.lines), QStringLiteral("рядок дописано вже після того, як його "
                                                       "прочитано")});
        at_.lineOpen = false;
        at_.afterCr = data[0] == '\r';
        pos = 1;
    }
    if (at_.afterCr && pos < size) {
        if (data[pos] == '\n')
            ++pos;
        at_.afterCr = false;
    }

    // Whole records only: their third line has its line end. A CR at the very end counts as one;
    // its LF, if it comes, is skipped next time.
    qsizetype lineEnds = 0;
    qsizetype wholeEnd = pos;
    bool wholeAfterCr = at_.afterCr;
    for (qsizetype i = pos; i < size; ++i) {
        if (!isLineEnd(data[i]))
            continue;
        bool cr = data[i] == '\r';
        if (cr && i + 1 < size && data[i + 1] == '\n') {
            ++i;
            cr = false;
        }
        if (++lineEnds % 3 == 0) {
            wholeEnd = i + 1;
            wholeAfterCr = cr && i + 1 == size;
        }
    }
    // Too long to be a record still being written: read as far as it goes, to say what is wrong.
    const bool damaged = size - wholeEnd > kLongestPending;
    const qsizetype readEnd = damaged ? size : wholeEnd;

    Added found;
    Readings::Set& set = found.records;
    if (!shape_ && readEnd > pos) {
        const DataFileReader reader(formats_);
        shape_ = at_.offset > 0 ? reader.shapeOf(fileName_).shape
                                : reader.shapeOf(QByteArrayView(fresh).first(readEnd)).shape;
    }
    const TextFormats& shape = shape_ ? shape_->formats() : formats_;
    Cp1251LineCursor cursor(QByteArrayView(fresh).first(readEnd), pos);
    DataFileOutline outline = DataLineReader(shape).read(
        [&](QStringView& line) { return cursor.next(line); },
        [](QStringView line) { return line.toString(); },
        [&](const DataRecordView& r, qsizetype) {
            Reading reading = Readings::make(r.date, r.time, r.value, true);
            const auto index = qsizetype(set.readings.size());
            if (!formats_.isTimeText(r.time, r.timeText)) {
                reading.ownTimeText = 1;
                set.ownTimeTexts.insert(index, r.timeText.toString());
            }
            if (!set.dayTexts.contains(reading.day))
                set.dayTexts.insert(reading.day, formats_.dateText(r.date));
            set.readings.push_back(reading);
        });
    if (damaged && !outline.error)
        outline.error =
            ReadError{int(outline.records * 3 + 1), QStringLiteral("запис неповний або задовгий")};
    if (at_.lines == 0)
        found.firstLine = outline.firstLine;

    const qsizetype records = qsizetype(set.readings.size());
    const int linesBefore = int(at_.lines);
    if (!outline.error) {
        // The whole records are read: the next look starts after them.
        at_.tail = (at_.tail + fresh.first(wholeEnd)).right(kTail);
        at_.offset += wholeEnd;
        at_.lines += records * 3;
        at_.afterCr = wholeAfterCr;
    }
    if (records > 0)
        emit added(found);
    // Unless whoever took the records stopped the following meanwhile.
    if (outline.error && following_)
        end({linesBefore + outline.error->line, outline.error->message});
}

} // namespace vezha
