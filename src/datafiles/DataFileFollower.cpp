#include "DataFileFollower.h"

#include "Clock.h"
#include "Cp1251LineCursor.h"
#include "DataLineReader.h"
#include "FileError.h"
#include "FileIdentity.h"
#include "LineEnds.h"
#include "RegularFile.h"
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
} // namespace

DataFileFollower::Start DataFileFollower::Start::after(QByteArrayView bytes, qsizetype lines) {
    return at(bytes.size(), bytes, lines);
}

DataFileFollower::Start DataFileFollower::Start::at(qint64 offset, QByteArrayView lastBytes,
                                                    qsizetype lines) {
    Start start;
    start.offset = offset;
    start.lines = lines;
    start.tail = lastBytes.last(std::min(lastBytes.size(), kTail)).toByteArray();
    if (!lastBytes.isEmpty()) {
        start.afterCr = lastBytes.back() == '\r';
        start.lineOpen = !LineEnds::isEndByte(lastBytes.back());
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
    identity_ = FileIdentity::of(fileName);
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

    if (!QFileInfo::exists(fileName_))
        return end({0, QStringLiteral("файл видалено або перейменовано")});
    if (const auto why = RegularFile::notRegular(fileName_)) // a pipe would never end a read
        return end({0, *why});
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        return end(
            {0, FileError::of(FileError::Operation::Read, fileName_, file.errorString()).reason});
    // Another file under the name is another file, however alike their bytes: `mv` of a longer
    // copy over it must not read as records added.
    const std::optional<FileIdentity> identity = FileIdentity::of(file);
    if (!identity_)
        identity_ = identity;
    else if (identity != identity_)
        return end({0, replacedText()});
    const qint64 size = file.size();
    if (size < at_.offset)
        return end({0, QStringLiteral("файл скоротився")});
    const qint64 tailStart = at_.offset - at_.tail.size();
    if (!file.seek(tailStart) || file.read(at_.tail.size()) != at_.tail)
        return end({0, replacedText()});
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
        if (!LineEnds::isEndByte(data[0]))
            return end({int(at_.lines), QStringLiteral("рядок дописано вже після того, як його "
                                                       "прочитано")});
        at_.lineOpen = false;
        at_.afterCr = data[0] == '\r';
        pos = 1;
    }
    if (at_.afterCr && pos < size) {
        if (LineEnds::joins('\r', data[pos]))
            ++pos;
        at_.afterCr = false;
    }

    // Every complete line is read at once, so that one that cannot be part of a record ends the
    // following as soon as its line end comes; a record waits only for lines not yet written. A
    // CR at the very end counts as a line end; its LF, if it comes, is skipped next time.
    qsizetype linesEnd = pos;
    qsizetype lines = 0;
    for (qsizetype i = LineEnds::find(data, pos, size); i < size;
         i = LineEnds::find(data, linesEnd, size), ++lines)
        linesEnd = LineEnds::skip(data, i, size);
    // A line longer than any of Вежа's is no line being written but damage: read to say so.
    const bool tooLong = size - linesEnd > DataLineReader::longestLine;
    const qsizetype readEnd = tooLong ? size : linesEnd;
    if (readEnd == pos) {
        // No line yet, but the line end the last record was waiting for may have come alone (a
        // CR whose LF is still to come): it is taken, so that the next look starts after it.
        at_.tail = (at_.tail + fresh.first(pos)).right(kTail);
        at_.offset += pos;
        return;
    }
    // A file's shape is told from its first record's date and time: from its date alone it would
    // be taken for the settings in force, and a date of another shape refused for it.
    if (!shape_ && at_.offset == 0 && !tooLong && lines < 2)
        return;
    const QByteArrayView whole = QByteArrayView(fresh).first(readEnd);

    // Told as an opening tells it, from the file's first records; once one is whole it holds.
    std::optional<DataFileShape> told = shape_;
    if (!told) {
        const DataFileReader reader(formats_);
        DataFileShapeResult result =
            at_.offset > 0 ? reader.shapeOf(fileName_) : reader.shapeOf(whole);
        if (result.error)
            return end(*result.error);
        told = std::move(result.shape);
    }
    const TextFormats& shape = told->formats();

    Added found;
    Readings::Set& set = found.records;
    Cp1251LineCursor cursor(whole, pos);
    qsizetype wholeEnd = pos; // one past the last whole record's line end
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
            wholeEnd = cursor.position();
        });
    if (outline.recordCut && !tooLong)
        outline.error.reset(); // the record's other lines are still to come
    if (at_.lines == 0)
        found.firstLine = outline.firstLine;

    const qsizetype records = qsizetype(set.readings.size());
    if (records > 0 || at_.offset > 0)
        shape_ = told;
    const int linesBefore = int(at_.lines);
    // The whole records are read: the next look starts after them.
    at_.tail = (at_.tail + fresh.first(wholeEnd)).right(kTail);
    at_.offset += wholeEnd;
    at_.lines += records * 3;
    at_.afterCr = wholeEnd == size && data[size - 1] == '\r';
    if (records > 0)
        emit added(found);
    // Unless whoever took the records stopped the following meanwhile.
    if (outline.error && following_)
        end({linesBefore + outline.error->line, outline.error->message});
}

} // namespace vezha
