#pragma once

#include "GraphSeries.h"
#include "Reading.h"
#include "Readings.h"

#include <optional>
#include <vector>

namespace vezha {

class TextFormats;

// Another run of the same process, to compare the readings with: a data file of a good run held
// as a series of its own. It is laid on the readings so that its first reading falls on the first
// of theirs; its temperature at a time since then is the straight line between the two readings
// of it around that time. It gives none before its first reading or after its last, across one
// of its outages (the graph's rule: a step over three times its median and at least five
// seconds), nor next to 65535, nothing in sight: there it says nothing rather than something
// made up.
class ReferenceRun {
public:
    // `readings` in any order; `formats` only for the labels of its points, and must outlive it.
    ReferenceRun(const TextFormats& formats, std::vector<Reading> readings);

    const GraphSeries& series() const { return series_; }
    qsizetype count() const { return series_.count(); }
    bool isEmpty() const { return series_.isEmpty(); }
    double firstX() const { return series_.x(0); } // not for an empty one
    double lastX() const { return series_.x(series_.count() - 1); }

    // Its temperature `elapsed` days after its first reading; none where it has none.
    std::optional<double> valueAfter(double elapsed) const;
    // Whether it had ended `elapsed` days after its first reading (not for an empty one).
    bool endedBefore(double elapsed) const;

    // The same for times that only grow from one call to the next (the readings of a view, in
    // order): a walk along the reference instead of a search for each reading.
    class Cursor {
    public:
        explicit Cursor(const ReferenceRun& run) : run_(run) {}
        std::optional<double> valueAfter(double elapsed);

    private:
        const ReferenceRun& run_;
        qsizetype next_ = 0; // the first reading of the run at or after the last time asked
    };

private:
    // The value at `x` (the run's own time), where `right` is its first reading at or after x.
    std::optional<double> valueAt(double x, qsizetype right) const;
    double clamped(double elapsed) const;

    Readings readings_;
    GraphSeries series_{readings_};
};

} // namespace vezha
