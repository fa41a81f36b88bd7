#pragma once

#include "EdgeMarkers.h"

#include <qcustomplot.h>

#include <functional>
#include <vector>

namespace vezha {
class GraphSeries;
}

// Draws the graph series: one red line through the points, and a small square at each point in
// the point's own colour. Where more points than pixels are in view, each pixel column is drawn
// from the lowest and highest value of the points it holds, which the series finds without going
// through them: a redraw costs what the picture holds, not what the file holds. The line breaks
// at the series' gaps (outages) instead of bridging them, and the readings above or below the
// value axis' range are marked on its edge with a small triangle pointing out, one a pixel column.
class ReadingsPlot final : public QCPAbstractPlottable {
    Q_OBJECT
public:
    // `keyOf(i)` gives the key (horizontal coordinate) point i is drawn at; `firstAtOrAfter(key)`
    // the first point drawn at that key or to the right of it.
    ReadingsPlot(QCPAxis* keyAxis, QCPAxis* valueAxis, const vezha::GraphSeries& series,
                 std::function<double(qsizetype)> keyOf,
                 std::function<qsizetype(double)> firstAtOrAfter);

    // Above this many points per pixel of the axis, the points are drawn by columns.
    static constexpr int densePerPixel = 2;
    static constexpr double squareSize = 3;

    static constexpr double markerSize = 7; // the triangles' base; their height is most of it

    static QColor colourOf(quint32 colour);
    // Every line, square and mark in this one colour instead of the points' own (a curve drawn
    // behind the readings for comparison).
    void setPlainColour(const QColor& colour);

    // What the last redraw drew, in pixels: the line, with a NaN point where it breaks at a gap,
    // and the marks on the edges.
    const QVector<QPointF>& drawnLine() const { return line_; }
    const std::vector<vezha::EdgeMarkers::Marker>& drawnMarkers() const { return markers_; }

    double selectTest(const QPointF& pos, bool onlySelectable,
                      QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange,
                         QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    void drawEach(QCPPainter* painter, qsizetype first, qsizetype last, const QRect& rect,
                  vezha::EdgeMarkers& marks);
    void drawColumns(QCPPainter* painter, qsizetype first, qsizetype last, const QRect& rect,
                     vezha::EdgeMarkers& marks);
    double valuePixel(double value) const;
    void drawLine(QCPPainter* painter);
    void drawMarkers(QCPPainter* painter, const QRect& rect);
    QColor shownColour(quint32 colour) const {
        return plainColour_.isValid() ? plainColour_ : colourOf(colour);
    }

    const vezha::GraphSeries& series_;
    std::function<double(qsizetype)> keyOf_;
    std::function<qsizetype(double)> firstAtOrAfter_;
    QVector<QPointF> line_;
    std::vector<vezha::EdgeMarkers::Marker> markers_;
    QColor plainColour_; // invalid: the points' own colours
};
