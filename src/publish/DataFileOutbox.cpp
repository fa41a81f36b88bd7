/*
 * Reads the session's data file as a queue of three-line records. `read` seeks to a position and
 * reads blocks until it has found the ends of `most` whole records. It cuts the bytes there and
 * parses them with the data-file reader, pairing each record with its number and end offset.
 * `count` only counts line ends to find a position within a prefix of the file. `endsWith`
 * compares the bytes before an offset, so that a saved position can be checked against the file
 * before it is used.
 */
#include "DataFileOutbox.h"

#include "RegularFile.h"

#include <QFileInfo>

namespace vezha {

namespace {

// Bytes asked for in each read from the file.
constexpr qint64 block = 64 * 1024;
constexpr int linesPerRecord = 3;

} // namespace

DataFileOutbox::DataFileOutbox(QString fileName, const TextFormats& formats)
    : fileName_(std::move(fileName)), formats_(formats) {}

qint64 DataFileOutbox::size() const {
    return QFileInfo(fileName_).size();
}

DataFileOutbox::Batch DataFileOutbox::read(Position from, qsizetype most) const {
    Batch batch;
    batch.after = from;
    RegularFile file(fileName_);
    // A failed seek leaves its cause in the file's error.
    if (auto error = file.open(); error || !file.seek(from.offset)) {
        batch.error = error ? error : file.error();
        return batch;
    }
    // The bytes of whole records only: where every third line ends.
    QByteArray bytes;
    std::vector<qsizetype> ends; // of the records in `bytes`
    qsizetype scanned = 0;
    int lines = 0;
    // Stops at `most` record ends or at the end of the file. A last record with fewer than three
    // line ends is not counted, so it is read again next time.
    while (qsizetype(ends.size()) < most && file.readBlock(bytes, block)) {
        // `scanned` carries over between blocks, because `bytes` keeps growing as blocks are
        // added; each byte is checked once.
        for (; scanned < bytes.size() && qsizetype(ends.size()) < most; ++scanned) {
            if (bytes[scanned] == '\n' && ++lines % linesPerRecord == 0)
                ends.push_back(scanned + 1);
        }
    }
    if (file.error()) {
        batch.error = file.error();
        return batch;
    }
    if (ends.empty())
        return batch;
    // Drops what follows the last whole record, such as the start of a record still being written.
    bytes.truncate(ends.back());

    batch.records.reserve(ends.size());
    const DataFileOutline outline =
        DataFileReader(formats_).readBytes(bytes, [&](const DataRecordView& r) {
            const std::size_t i = batch.records.size();
            // One check per parsed record that it has a counted end.
            if (i >= ends.size())
                return; // a stray CR made more lines than the line ends counted: never ours
            const qsizetype start = i == 0 ? 0 : ends[i - 1];
            // Numbers continue from `from`: with from.record 10, the first record is 11. Ends are
            // absolute offsets in the file, `from.offset` plus the end within `bytes`.
            batch.records.push_back({from.record + qint64(i) + 1, from.offset + ends[i], r.date,
                                     r.time, r.value, bytes.mid(start, ends[i] - start)});
        });
    std::size_t taken = batch.records.size();
    if (outline.error && outline.error->line > 0) {
        // The record the error is in is passed over: what comes after it is still sent.
        const std::size_t bad = std::size_t(outline.error->line - 1) / linesPerRecord;
        taken = std::min(bad, taken);
        batch.records.resize(taken);
        // When the refused record lies among the whole records read, `after` moves past it (taken
        // = bad + 1). Its line is given in file terms: from.record × 3 plus the line in `bytes`.
        if (bad < ends.size()) {
            batch.damaged = ReadError{int(from.record * linesPerRecord) + outline.error->line,
                                      outline.error->message};
            taken = bad + 1;
        }
    }
    // With nothing taken, `after` stays at `from`.
    if (taken > 0)
        batch.after = {from.record + qint64(taken), from.offset + ends[taken - 1]};
    return batch;
}

DataFileOutbox::Position DataFileOutbox::count(qint64 bytes, qint64* lastStart) const {
    Position position;
    qint64 previousEnd = 0;
    RegularFile file(fileName_);
    if (file.open())
        return position;
    QByteArray held;
    qint64 offset = 0;
    int lines = 0;
    // At most `bytes` bytes in all, so a record ending beyond that limit is not counted.
    while (offset < bytes && file.readBlock(held, std::min(block, bytes - offset))) {
        for (qsizetype i = 0; i < held.size(); ++i) {
            // `previousEnd` is the end of the record before the last one, which is where the last
            // one begins; with a single record it stays 0.
            if (held[i] == '\n' && ++lines % linesPerRecord == 0) {
                previousEnd = position.offset;
                position = {position.record + 1, offset + i + 1};
            }
        }
        offset += held.size();
        held.clear();
    }
    if (lastStart)
        *lastStart = previousEnd;
    return position;
}

bool DataFileOutbox::endsWith(qint64 offset, const QByteArray& tail) const {
    // An offset smaller than the tail cannot have the tail before it.
    if (offset < tail.size())
        return false;
    RegularFile file(fileName_);
    if (file.open() || !file.seek(offset - tail.size()))
        return false;
    QByteArray bytes;
    // Reads until the tail's length is reached or the file ends. A short read leaves `bytes`
    // shorter than `tail`, so the comparison fails.
    while (bytes.size() < tail.size() && file.readBlock(bytes, tail.size() - bytes.size())) {
    }
    return bytes == tail;
}

} // namespace vezha
