/*
 * Keeps a reference run's grey plot lined up with the graph's first reading. set() swaps the plot
 * for one built over the run's own points, whose keys are shifted by the graph's first x minus the
 * run's first x. follow() re-reads that first x after every insert or reset, hides the plot while
 * the graph is empty, and emits changed() when the origin moves under a run.
 */
#include "ReferenceCurve.h"

#include "GraphSeries.h"
#include "ReadingsPlot.h"
#include "ReferenceRun.h"
#include "SeriesChart.h"

ReferenceCurve::ReferenceCurve(SeriesChart* chart, const vezha::GraphSeries& series)
    : QObject(chart), chart_(chart), series_(series) {
    // Behind the readings and their readout, in front of the grid.
    chart_->addLayer(QString::fromLatin1(layerName), chart_->layer(QStringLiteral("main")),
                     QCustomPlot::limBelow);
    // On each append, follow() just compares x(0) with the stored origin and returns when it has
    // not moved.
    connect(&series_, &vezha::GraphSeries::inserted, this, &ReferenceCurve::follow);
    connect(&series_, &vezha::GraphSeries::reset, this, &ReferenceCurve::follow);
}

ReferenceCurve::~ReferenceCurve() = default;

std::optional<double> ReferenceCurve::origin() const {
    // origin_ is tracked even without a run, but is reported only with one.
    return run_ ? origin_ : std::nullopt;
}

std::optional<double> ReferenceCurve::valueAt(double x) const {
    if (!run_ || !origin_)
        return std::nullopt;
    // Graph x is turned into time since the run began: with origin 100, x 100.5 asks the run for
    // 0.5.
    return run_->valueAfter(x - *origin_);
}

void ReferenceCurve::set(std::shared_ptr<const vezha::ReferenceRun> run) {
    if (plot_) {
        chart_->removePlottable(plot_);
        plot_ = nullptr;
    }
    // An empty run is treated as none, so no plot is made for it.
    run_ = run && !run->isEmpty() ? std::move(run) : nullptr;
    if (run_) {
        const vezha::GraphSeries& points = run_->series();
        // Where the run's reading i is drawn: moved by the distance from its first reading to
        // the graph's, read at each redraw so that it follows that reading.
        const auto shift = [this] { return origin_.value_or(0) - run_->firstX(); };
        // With origin 10 and run firstX 2, the shift is 8: a run reading at 3 is drawn at
        // displayX(11), and key 11 looks up the run at 3.
        plot_ = new ReadingsPlot(
            chart_->xAxis, chart_->yAxis, points,
            [this, &points, shift](qsizetype i) { return chart_->displayX(points.x(i) + shift()); },
            [&points, shift](double key) { return points.firstAtOrAfter(key - shift()); });
        plot_->setPlainColour(QColor(0xA0, 0xA0, 0xA0));
        plot_->setLayer(QString::fromLatin1(layerName));
    }
    // Cleared so that follow() sees a change whenever the graph has a reading, and sets the new
    // plot's visibility.
    origin_.reset();
    follow();
    // Emitted even when follow() already did, since the run itself changed.
    emit changed();
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

void ReferenceCurve::follow() {
    const std::optional<double> origin =
        series_.isEmpty() ? std::nullopt : std::optional(series_.x(0));
    if (origin == origin_)
        return;
    origin_ = origin;
    if (plot_)
        plot_->setVisible(origin_.has_value());
    if (run_)
        emit changed();
}
