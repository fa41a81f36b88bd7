/*
 * Turns readings into CSV bytes through CsvWriter: graph points in an x range go out as one whole
 * byte array or a file written whole, while a data file's records are streamed out piece by piece
 * to a caller's `take` as DataFileReader parses them.
 */
#include "CsvExport.h"

#include "IndexIterator.h"

#include "CsvWriter.h"
#include "WholeFile.h"

namespace vezha {

namespace CsvExport {

QByteArray fromPoints(const GraphSeries& series, double low, double high) {
    // The range's indexes drive the iterators, so each element is an index that `x` and `y` look
    // up in the series.
    const GraphSeries::IndexRange range = series.indexRange(low, high);
    return over(
        IndexIterator{range.first}, IndexIterator{range.last},
        [&](qsizetype i) { return series.x(i); }, [&](qsizetype i) { return series.y(i); });
}

std::optional<FileError> writePoints(const QString& fileName, const GraphSeries& series, double low,
                                     double high) {
    return WholeFile::write(fileName, fromPoints(series, low, high));
}

DataFileCsv fromDataFile(RegularFile& file, const TextFormats& formats,
                         const std::function<bool(QByteArray)>& take, qsizetype piece) {
    CsvWriter csv;
    DataFileCsv result;
    const DataFileOutline outline =
        DataFileReader(formats).readFile(file, [&](const DataRecordView& r) {
            csv.add(r.date, r.time, double(r.value));
            // The header is in the first piece; once `take` refuses, rows still build up but are
            // never handed on.
            if (result.taken && csv.bytes().size() >= piece)
                result.taken = take(csv.take());
        });
    result.records = outline.records;
    result.error = outline.error;
    // The last piece may be smaller than `piece`, and it is held back when reading failed.
    if (!result.error && result.taken)
        result.taken = take(csv.take());
    return result;
}

QString filter(bool visibleRangeOnly) {
    return visibleRangeOnly ? QStringLiteral("CSV, видимий проміжок (*.csv)")
                            : QStringLiteral("CSV, усі показання (*.csv)");
}

} // namespace CsvExport

} // namespace vezha
