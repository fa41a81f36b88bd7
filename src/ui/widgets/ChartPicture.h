#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QPagedPaintDevice;
class SeriesChart;

// The chart as it is shown (its current view, without the pointer's readout), with a title above
// and a line of text below, for a picture file or paper. The widget itself is left as it was.
namespace ChartPicture {

// A PNG picture: this many pixels, drawn as the chart would be at 1000 x 625 and scaled, so that
// texts and lines keep their proportions on a page.
inline constexpr QSize imageSize{1600, 1000};
inline constexpr double imageScale = 1.6;

QImage image(SeriesChart& chart, const QString& title, const QString& footer);
// A4 landscape, the page's default margins.
void setUpPrinter(QPagedPaintDevice& printer);
// On the page of a printer or a PDF writer, as large as the page takes; false when it could not
// be started.
bool print(SeriesChart& chart, QPagedPaintDevice& printer, const QString& title,
           const QString& footer);

} // namespace ChartPicture
