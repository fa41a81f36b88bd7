#pragma once

#include "GraphSeries.h"

#include <limits>
#include <optional>

namespace vezha {

// Figures of the readings whose x lies in a range (the graph's visible time range): their
// number, the lowest and highest with the x of their first occurrence, the mean, and the rate of
// change between the first and the last of them. Two binary searches and one pass.
struct RangeStatistics {
    qsizetype count = 0;
    double minimum = 0;
    double minimumX = 0;
    double maximum = 0;
    double maximumX = 0;
    double mean = 0;
    double firstX = 0;
    double lastX = 0;
    // Degrees Celsius a minute from the first reading to the last: none for fewer than two
    // readings or when they share one time.
    std::optional<double> ratePerMinute;

    static RangeStatistics of(const GraphSeries::Points& points,
                              double low = -std::numeric_limits<double>::infinity(),
                              double high = std::numeric_limits<double>::infinity());
};

} // namespace vezha
