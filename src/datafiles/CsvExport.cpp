#include "CsvExport.h"

#include "IndexIterator.h"

#include "CsvWriter.h"
#include "WholeFile.h"

namespace vezha {

namespace CsvExport {

QByteArray fromPoints(const GraphSeries& series, double low, double high) {
    const GraphSeries::IndexRange range = series.indexRange(low, high);
    return over(
        IndexIterator{range.first}, IndexIterator{range.last},
        [&](qsizetype i) { return series.x(i); }, [&](qsizetype i) { return series.y(i); });
}

std::optional<FileError> writePoints(const QString& fileName, const GraphSeries& series, double low,
                                     double high) {
    return WholeFile::write(fileName, fromPoints(series, low, high));
}

DataFileCsv fromDataFile(QByteArrayView bytes, const TextFormats& formats) {
    CsvWriter csv(bytes.size() / 28); // a record takes about 28 bytes of the file
    const DataFileOutline outline = DataFileReader(formats).readBytes(
        bytes, [&](const DataRecordView& r) { csv.add(r.date, r.time, double(r.value)); });
    return {csv.take(), outline.records, outline.error};
}

QString filter(bool visibleRangeOnly) {
    return visibleRangeOnly ? QStringLiteral("CSV, видимий проміжок (*.csv)")
                            : QStringLiteral("CSV, усі показання (*.csv)");
}

} // namespace CsvExport

} // namespace vezha
