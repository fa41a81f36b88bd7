#pragma once

#include <QtGlobal>
#include <limits>

namespace vezha {

class GraphSeries;
class ReferenceRun;

// How far the readings whose x lies in a range stray from a reference run laid on them, its first
// reading on `origin` (the first reading of the graph): the deviation of the largest size, a
// reading less the reference at the same time since the origin, and when it was. Only the
// readings the reference has a temperature for count; 65535 is no temperature either. One pass
// over the readings and the stretch of the reference beside them.
struct ReferenceDeviation {
    qsizetype compared = 0;
    double largest = 0; // °C, positive above the reference; the first of equal sizes
    double largestX = 0;

    void take(double x, double deviation);

    static ReferenceDeviation of(const GraphSeries& series, const ReferenceRun& reference,
                                 double origin,
                                 double low = -std::numeric_limits<double>::infinity(),
                                 double high = std::numeric_limits<double>::infinity());
};

} // namespace vezha
