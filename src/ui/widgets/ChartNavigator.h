#pragma once

#include <QObject>
#include <QPoint>
#include <qcustomplot.h>

class QRubberBand;
class SeriesChart;

// Zooming and panning the graph with the mouse and the keyboard:
// - the wheel zooms the time axis around the pointer, with Ctrl the temperature axis;
// - dragging with the left button pans both axes;
// - dragging with the right button, or the left one with Shift or Ctrl held, zooms to the box;
// - a double click or the Home key shows the default view again;
// - a right click that does not drag asks for the context menu.
// The time axis is logarithmic: zooming and panning work in its scale, so the point under the
// pointer stays where it is.
class ChartNavigator final : public QObject {
    Q_OBJECT
public:
    explicit ChartNavigator(SeriesChart* chart);

    // One notch of the wheel multiplies the range's width (its ratio, on the logarithmic axis)
    // by this, or divides it when turned back.
    static constexpr double wheelFactor = 0.8;
    // A press that moves less than this many pixels is a click, not a drag or a box.
    static constexpr int clickSlop = 4;

    // What the wheel does, for `notches` (positive: zoom in) at `pixel` of the chart.
    void zoomAt(QPointF pixel, double notches, Qt::Orientation orientation);
    // What a box from `from` to `to` (pixels of the chart) does.
    void zoomToBox(QPoint from, QPoint to);

signals:
    void contextMenuRequested(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { None, Pan, Box };

    bool mousePress(QMouseEvent* event);
    bool mouseMove(QMouseEvent* event);
    bool mouseRelease(QMouseEvent* event);
    void panBy(QPoint delta);

    SeriesChart* chart_;
    QRubberBand* band_ = nullptr;
    Drag drag_ = Drag::None;
    Qt::MouseButton button_ = Qt::NoButton;
    QPoint pressPos_;
    QCPRange pressX_;
    QCPRange pressY_;
    bool moved_ = false;
};
