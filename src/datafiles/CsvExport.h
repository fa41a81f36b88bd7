#pragma once

#include "CsvWriter.h"
#include "DataFileReader.h"
#include "FileError.h"
#include "GraphSeries.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

namespace vezha {

class RegularFile;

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
// A data file read as the program opens it (DataFileReader::readFile), its rows handed to `take`
// a piece at a time: each piece once it has grown to `piece` bytes, the rest at the end unless
// the file has an error. Every complete record before the first error is a row; a false from
// `take` hands on nothing more.
struct DataFileCsv {
    qsizetype records = 0;
    std::optional<ReadError> error;
    bool taken = true; // `take` took every piece
};
DataFileCsv fromDataFile(RegularFile& file, const TextFormats& formats,
                         const std::function<bool(QByteArray)>& take, qsizetype piece);
// The file filter of the export's save dialog, saying what will be written.
QString filter(bool visibleRangeOnly);
} // namespace CsvExport

} // namespace vezha
