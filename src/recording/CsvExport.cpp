#include "CsvExport.h"

#include "CsvWriter.h"

namespace vezha {

namespace CsvExport {

QByteArray fromPoints(const GraphSeries::Points& points, double low, double high) {
    const GraphSeries::IndexRange range = GraphSeries::indexRange(points, low, high);
    CsvWriter csv(qsizetype(range.size()));
    for (auto it = points.begin() + qsizetype(range.first),
              end = points.begin() + qsizetype(range.last);
         it != end; ++it)
        csv.add(it->x, it->y);
    return csv.take();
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
