#pragma once

#include <QObject>
#include <memory>
#include <optional>

class ReadingsPlot;
class SeriesChart;

namespace vezha {
class GraphSeries;
class ReferenceRun;
} // namespace vezha

// A reference run drawn on the graph behind the readings, in grey, laid so that its first reading
// falls on the first reading of the graph (the session's, or the opened file's): it moves with
// that reading, and waits, undrawn, while the graph has none. Drawn as the readings are, a pixel
// column at a time, so that a long one costs a redraw what the picture holds.
class ReferenceCurve final : public QObject {
    Q_OBJECT
public:
    ReferenceCurve(SeriesChart* chart, const vezha::GraphSeries& series);
    ~ReferenceCurve() override;

    static constexpr const char* layerName = "reference";

    void set(std::shared_ptr<const vezha::ReferenceRun> run); // none: removed
    const vezha::ReferenceRun* run() const { return run_.get(); }
    // The x of the graph's first reading, where the run's first falls; none without either.
    std::optional<double> origin() const;
    // The run's temperature at graph x `x`; none where it has none (see ReferenceRun).
    std::optional<double> valueAt(double x) const;
    ReadingsPlot* plot() const { return plot_; }

signals:
    void changed(); // set, removed, or moved with the graph's first reading

private:
    void follow();

    SeriesChart* chart_;
    const vezha::GraphSeries& series_;
    std::shared_ptr<const vezha::ReferenceRun> run_;
    ReadingsPlot* plot_ = nullptr; // owned by the chart
    std::optional<double> origin_;
};
