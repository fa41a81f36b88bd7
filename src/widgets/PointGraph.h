#pragma once

#include <qcustomplot.h>

// The small squares of one colour of the graph. A few points are drawn one square each, as any
// graph draws them; where far more points than pixels are in view, the squares that would fall on
// one pixel column are drawn as the few rectangles they cover, so that a redraw costs what the
// picture holds, not what the file holds.
class PointGraph final : public QCPGraph {
    Q_OBJECT
public:
    using QCPGraph::QCPGraph;

    // Above this many points per pixel of the axis, the points are drawn by columns.
    static constexpr int densePerPixel = 2;

protected:
    void draw(QCPPainter* painter) override;
};
