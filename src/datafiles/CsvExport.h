#pragma once

#include "CsvWriter.h"
#include "DataFileReader.h"
#include "FileError.h"
#include "GraphSeries.h"

#include <QByteArray>
#include <QString>
#include <iterator>
#include <limits>
#include <optional>

namespace vezha {

// Readings as CSV (see CsvWriter): the graph's points, or a data file.
namespace CsvExport {
// The points with low <= x <= high (every point by default), in x order.
QByteArray fromPoints(const GraphSeries& series,
                      double low = -std::numeric_limits<double>::infinity(),
                      double high = std::numeric_limits<double>::infinity());
// Those points into a CSV file, written whole (see WholeFile); nullopt on success.
std::optional<FileError> writePoints(const QString& fileName, const GraphSeries& series, double low,
                                     double high);
// The same over every element of [first, last); `x(element)` and `y(element)` read them.
template <class Iterator, class X, class Y>
QByteArray over(Iterator first, Iterator last, X x, Y y) {
    CsvWriter csv(qsizetype(std::distance(first, last)));
    for (Iterator it = first; it != last; ++it)
        csv.add(x(*it), y(*it));
    return csv.take();
}
// A data file's Windows-1251 bytes, read as the program opens them (DataFileReader::readBytes):
// every complete record before the first error, and the error, if any.
struct DataFileCsv {
    QByteArray csv;
    qsizetype records = 0;
    std::optional<ReadError> error;
};
DataFileCsv fromDataFile(QByteArrayView bytes, const TextFormats& formats);
// The file filter of the export's save dialog, saying what will be written.
QString filter(bool visibleRangeOnly);
} // namespace CsvExport

} // namespace vezha
