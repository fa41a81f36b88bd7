#include "ChartPicture.h"

#include "ChartReadout.h"
#include "SeriesChart.h"

#include <QPagedPaintDevice>

#include <cmath>

namespace ChartPicture {

namespace {

// Draws `chart` at `size` (logical pixels) with `painter`, title and footer added to its layout
// for the while.
void draw(SeriesChart& chart, QCPPainter& painter, QSize size, const QString& title,
          const QString& footer) {
    QCPLayer* readout = chart.layer(QString::fromLatin1(ChartReadout::layerName));
    const bool readoutShown = readout && readout->visible();
    if (readout)
        readout->setVisible(false);
    QCPLayoutGrid* layout = chart.plotLayout();
    QFont titleFont = chart.font();
    titleFont.setBold(true);
    if (titleFont.pixelSize() > 0) // the window's fonts are sized in pixels
        titleFont.setPixelSize(qRound(titleFont.pixelSize() * 1.4));
    else
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    layout->insertRow(0);
    auto* heading = new QCPTextElement(&chart, title, titleFont);
    layout->addElement(0, 0, heading);
    QCPTextElement* footing = nullptr;
    if (!footer.isEmpty()) {
        const int row = layout->rowCount();
        layout->insertRow(row);
        footing = new QCPTextElement(&chart, footer, chart.font());
        layout->addElement(row, 0, footing);
    }
    // The units on paper, where there is no readout to tell them; the window keeps its look.
    const QString xLabel = chart.xAxis->label();
    const QString yLabel = chart.yAxis->label();
    chart.xAxis->setLabel(QStringLiteral("Час"));
    chart.yAxis->setLabel(QStringLiteral("Температура, °C"));
    QCPAxisRect* axes = chart.axisRect();
    const QMargins margins = axes->margins();
    axes->setMargins(QMargins(0, 0, qRound(size.width() * 0.05), 0)); // as on screen: 95 %

    chart.toPainter(&painter, size.width(), size.height());

    axes->setMargins(margins);
    chart.xAxis->setLabel(xLabel);
    chart.yAxis->setLabel(yLabel);
    layout->remove(heading);
    if (footing)
        layout->remove(footing);
    layout->simplify();
    if (readout)
        readout->setVisible(readoutShown);
    chart.replot(QCustomPlot::rpQueuedReplot); // the widget's own layout again
}

} // namespace

QImage image(SeriesChart& chart, const QString& title, const QString& footer) {
    QImage picture(imageSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QCPPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(imageScale, imageScale);
    const QSize logical(qRound(imageSize.width() / imageScale),
                        qRound(imageSize.height() / imageScale));
    draw(chart, painter, logical, title, footer);
    painter.end();
    return picture;
}

void setUpPrinter(QPagedPaintDevice& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
}

bool print(SeriesChart& chart, QPagedPaintDevice& printer, const QString& title,
           const QString& footer) {
    QCPPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    // The page's printable area, in the printer's pixels; the chart is laid out at about the
    // width a screen would give it and scaled up to the page.
    const QRect page = printer.pageLayout().paintRectPixels(printer.logicalDpiX());
    constexpr int logicalWidth = 1050;
    const double scale = double(page.width()) / logicalWidth;
    const QSize logical(logicalWidth, int(std::floor(page.height() / scale)));
    painter.scale(scale, scale);
    draw(chart, painter, logical, title, footer);
    return painter.end();
}

} // namespace ChartPicture
