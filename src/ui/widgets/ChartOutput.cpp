/*
 * Writes the chart to a file through WholeFile, which is opened first and then either committed or
 * failed with a message for the window to show. The file's extension chooses between a PDF page
 * and a PNG image. print passes straight to ChartPicture.
 */
#include "ChartOutput.h"

#include "ChartPicture.h"
#include "SystemErrorText.h"
#include "WholeFile.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPdfWriter>
#include <QPrinter>

namespace ChartOutput {

namespace {

// The comparison ignores case, so "chart.PDF" is written as a PDF.
bool isPdf(const QString& fileName) {
    return QFileInfo(fileName).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<vezha::FileError> saveImage(SeriesChart& chart, const QString& fileName,
                                          const QString& title, const QString& footer) {
    vezha::WholeFile file(fileName);
    if (auto error = file.open())
        return error;
    if (isPdf(fileName)) {
        bool drawn = false;
        {
            QPdfWriter pdf(&file.device());
            pdf.setTitle(title);
            pdf.setCreator(QStringLiteral("Вежа"));
            ChartPicture::setUpPrinter(pdf);
            drawn = ChartPicture::print(chart, pdf, title, footer);
        }
        // drawn is false when the painter could not start on the PDF writer.
        if (!drawn)
            return file.fail(QStringLiteral("файл не вдалося створити"));
    } else {
        QImageWriter png(&file.device(), "png");
        if (!png.write(ChartPicture::image(chart, title, footer)))
            return file.fail(vezha::SystemErrorText::inUkrainian(png.errorString()));
    }
    return file.commit();
}

bool print(SeriesChart& chart, QPrinter& printer, const QString& title, const QString& footer) {
    return ChartPicture::print(chart, printer, title, footer);
}

} // namespace ChartOutput
