#include "DataFileReader.h"

#include "Cp1251LineCursor.h"
#include "DataLineReader.h"
#include "RegularFile.h"
#include "RegularFileLines.h"

namespace vezha {

DataFileReader::DataFileReader(const TextFormats& formats) : formats_(formats) {}

DataFileOutline
DataFileReader::readBytes(QByteArrayView bytes,
                          const std::function<void(const DataRecordView&)>& onRecord) const {
    Cp1251LineCursor cursor(bytes);
    return DataLineReader(formats_).read([&](QStringView& line) { return cursor.next(line); },
                                         [](QStringView line) { return line.toString(); },
                                         [&](const DataRecordView& r, qsizetype) { onRecord(r); });
}

DataFileOutline
DataFileReader::readFile(RegularFile& file,
                         const std::function<void(const DataRecordView&)>& onRecord) const {
    RegularFileLines lines(file);
    qsizetype linesRead = 0;
    DataFileOutline outline = DataLineReader(formats_).read(
        [&](QStringView& line) { return lines.next(line) && ++linesRead; },
        [](QStringView line) { return line.toString(); },
        [&](const DataRecordView& r, qsizetype) { onRecord(r); });
    // What ends the lines early is the file's own fault, not the text's: it is reported instead,
    // at the line where the lines ran out.
    const std::optional<QString> fault =
        file.error() ? std::optional(file.error()->reason)
                     : (file.shrank() ? std::optional(RegularFile::changedText()) : std::nullopt);
    if (fault && (!outline.error || outline.error->line >= linesRead))
        outline.error = ReadError{outline.error ? outline.error->line : int(linesRead + 1), *fault};
    return outline;
}

} // namespace vezha
