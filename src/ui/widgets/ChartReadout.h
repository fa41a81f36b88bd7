#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QCPItemStraightLine;
class QCPItemText;
class QCPItemTracer;
class QCPLayer;
class ReferenceCurve;
class SeriesChart;

namespace vezha {
class GraphSeries;
class TextFormats;
} // namespace vezha

// With the pointer over the plot: a cross-hair through the nearest point and a small label with
// its date, time and temperature in the regional settings' texts. Every point of the graph counts
// (an opened file's and the running session's alike). The cross-hair lives on a layer of its own,
// so following the pointer redraws only that layer, never the points.
class ChartReadout final : public QObject {
    Q_OBJECT
public:
    ChartReadout(SeriesChart* chart, const vezha::GraphSeries& series,
                 const vezha::TextFormats& formats);

    // The nearest point to `pixel` of the chart: among the points within a few pixels of it
    // across, the nearest on the screen (a point beyond the value axis where its mark is, on the
    // edge); otherwise the nearest across. None for no points.
    std::optional<std::size_t> nearestIndex(QPoint pixel) const;

    void showAt(QPoint pixel); // hides the readout where there is nothing to show
    void hide();
    bool isShown() const { return index_.has_value(); }
    std::optional<std::size_t> index() const { return index_; }
    QString text() const; // the label's text, empty when hidden
    QString textOf(std::size_t index) const;
    // A reference run on the graph: the label adds its temperature at the point and the
    // difference, where it has one.
    void setReference(const ReferenceCurve* reference);
    // What else is at the pointer's column (the notes there), each said on a line of its own
    // below the point's texts.
    using Annotation = std::function<QStringList(double pixelX)>;
    void setAnnotation(Annotation annotation) { annotation_ = std::move(annotation); }

    static constexpr const char* layerName = "readout";
    static constexpr int nearPixels = 8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh(); // again at the last position, after the points or the view changed
    double shownValue(double value) const; // where a value is drawn: on the edge when beyond it
    double pixelY(double value) const;

    SeriesChart* chart_;
    const vezha::GraphSeries& series_;
    const vezha::TextFormats& formats_;
    QCPLayer* layer_ = nullptr;
    QCPItemStraightLine* vertical_ = nullptr;
    QCPItemStraightLine* horizontal_ = nullptr;
    QCPItemTracer* marker_ = nullptr;
    QCPItemText* label_ = nullptr;
    std::optional<std::size_t> index_;
    std::optional<QPoint> pointer_;
    const ReferenceCurve* reference_ = nullptr;
    Annotation annotation_;
};
