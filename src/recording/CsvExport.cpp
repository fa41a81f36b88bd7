/*
 * Turns graph points or a data file's bytes into CSV text. fromPoints keeps only the points whose
 * range falls between low and high; fromDataFile passes every record the reader finds straight to
 * the writer, and returns the CSV with the reader's record count and error.
 */
#include "CsvExport.h"

#include "CsvWriter.h"

namespace vezha {

namespace CsvExport {

QByteArray fromPoints(const GraphSeries::Points& points, double low, double high) {
    const GraphSeries::IndexRange range = GraphSeries::indexRange(points, low, high);
    return over(
        points.begin() + qsizetype(range.first), points.begin() + qsizetype(range.last),
        [](const GraphPoint& p) { return p.x; }, [](const GraphPoint& p) { return p.y; });
}

DataFileCsv fromDataFile(QByteArrayView bytes, const TextFormats& formats) {
    CsvWriter csv(bytes.size() / 28); // a record takes about 28 bytes of the file
    const DataFileOutline outline = DataFileReader(formats).readBytes(
        bytes, [&](const DataRecordView& r) { csv.add(r.date, r.time, double(r.value)); });
    // A read stopped by an error still gives the CSV of every record read before it.
    return {csv.take(), outline.records, outline.error};
}

QString filter(bool visibleRangeOnly) {
    return visibleRangeOnly ? QStringLiteral("CSV, видимий проміжок (*.csv)")
                            : QStringLiteral("CSV, усі показання (*.csv)");
}

} // namespace CsvExport

} // namespace vezha
