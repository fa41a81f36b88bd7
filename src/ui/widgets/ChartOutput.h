#pragma once

#include "FileError.h"

#include <QString>
#include <optional>

class QPrinter;
class SeriesChart;

// The chart as a picture file or on paper (see ChartPicture), for the graph window: files are
// written whole (see WholeFile), failures come back for the window to show.
namespace ChartOutput {

// A PDF page for a name ending in ".pdf", a PNG picture otherwise; nullopt on success.
std::optional<vezha::FileError> saveImage(SeriesChart& chart, const QString& fileName,
                                          const QString& title, const QString& footer);
// False when the printer could not be started.
bool print(SeriesChart& chart, QPrinter& printer, const QString& title, const QString& footer);

} // namespace ChartOutput
