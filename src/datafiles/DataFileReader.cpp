/*
 * Tells a data file's shape from its first lines, then reads every record in that shape and hands
 * each to the caller. Bytes already in memory are read through a Cp1251 cursor, and a file on disk
 * through RegularFileLines. When the shape cannot be told, the outline carries only the first
 * line, for the caption, and the shape's error. For a file, a read error or a file that shrank
 * becomes the reported error when the lines ran out before any error in the text.
 */
#include "DataFileReader.h"

#include "Cp1251LineCursor.h"
#include "DataLineReader.h"
#include "RegularFile.h"
#include "RegularFileLines.h"

namespace vezha {

namespace {

// What a file whose shape cannot be told gives: its first line, for the caption, and why.
DataFileOutline untold(std::optional<QString> firstLine, ReadError error) {
    DataFileOutline outline;
    outline.firstLine = std::move(firstLine);
    outline.error = std::move(error);
    return outline;
}

} // namespace

DataFileReader::DataFileReader(const TextFormats& formats) : formats_(formats) {}

DataFileShapeResult DataFileReader::shapeOf(QByteArrayView bytes) const {
    Cp1251LineCursor cursor(bytes);
    return DataLineReader::shapeOf(formats_, [&](QStringView& line) { return cursor.next(line); });
}

DataFileShapeResult DataFileReader::shapeOf(const QString& fileName) const {
    RegularFile file(fileName);
    if (file.open())
        return {DataFileShape::current(formats_), std::nullopt}; // the reading says why
    RegularFileLines lines(file);
    return DataLineReader::shapeOf(formats_, [&](QStringView& line) { return lines.next(line); });
}

DataFileOutline
DataFileReader::readBytes(QByteArrayView bytes,
                          const std::function<void(const DataRecordView&)>& onRecord) const {
    const DataFileShapeResult shape = shapeOf(bytes);
    Cp1251LineCursor cursor(bytes);
    if (shape.error) {
        QStringView first;
        cursor.next(first);
        return untold(first.toString(), *shape.error);
    }
    return DataLineReader(shape.shape.formats())
        .read([&](QStringView& line) { return cursor.next(line); },
              [](QStringView line) { return line.toString(); },
              [&](const DataRecordView& r, qsizetype) { onRecord(r); });
}

DataFileOutline
DataFileReader::readFile(RegularFile& file,
                         const std::function<void(const DataRecordView&)>& onRecord) const {
    // Opens the file again by its name, apart from `file`, whose position the lines below read
    // from.
    const DataFileShapeResult shape = shapeOf(file.fileName());
    RegularFileLines lines(file);
    if (shape.error) {
        QStringView first;
        return untold(lines.next(first) ? std::optional(first.toString()) : std::nullopt,
                      *shape.error);
    }
    qsizetype linesRead = 0;
    DataFileOutline outline =
        DataLineReader(shape.shape.formats())
            .read([&](QStringView& line) { return lines.next(line) && ++linesRead; },
                  [](QStringView line) { return line.toString(); },
                  [&](const DataRecordView& r, qsizetype) { onRecord(r); });
    // What ends the lines early is the file's own fault, not the text's: it is reported instead,
    // at the line where the lines ran out.
    const std::optional<QString> fault =
        file.error() ? std::optional(file.error()->reason)
                     : (file.shrank() ? std::optional(RegularFile::changedText()) : std::nullopt);
    if (fault && (!outline.error || outline.error->line >= linesRead)) {
        outline.error = ReadError{outline.error ? outline.error->line : int(linesRead + 1), *fault};
        outline.recordCut = false;
    }
    return outline;
}

} // namespace vezha
