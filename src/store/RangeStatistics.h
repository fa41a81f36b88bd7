#pragma once

#include "GraphSeries.h"

#include <iterator>
#include <limits>
#include <optional>

namespace vezha {

// Figures of the readings whose x lies in a range (the graph's visible time range): their
// number, the lowest and highest with the x of their first occurrence, the mean, and the rate of
// change between the first and the last of them, and the outages among them. Two binary searches
// and one pass. 65535, what the pyrometer sends with nothing in its sight, is counted apart and
// left out of every figure: it is no temperature.
struct RangeStatistics {
    static constexpr double nothingInSight = 65535;

    qsizetype count = 0;      // every reading, 65535 too
    qsizetype outOfRange = 0; // of them, 65535
    qsizetype temperatures() const { return count - outOfRange; }
    // The figures below are of the temperatures alone; meaningless while there are none.
    double minimum = 0;
    double minimumX = 0;
    double maximum = 0;
    double maximumX = 0;
    double mean = 0;
    double firstX = 0;
    double lastX = 0;
    double firstY = 0;
    // Degrees Celsius a minute from the first reading to the last: none for fewer than two
    // readings or when they share one time.
    std::optional<double> ratePerMinute;
    double sum = 0;
    // Outages between two of the readings (SeriesGaps); over() leaves them to its caller.
    qsizetype gaps = 0;

    // The same figures with one more reading after the last (x >= lastX), in constant time.
    RangeStatistics withNext(double x, double y) const;

    static RangeStatistics of(const GraphSeries& series,
                              double low = -std::numeric_limits<double>::infinity(),
                              double high = std::numeric_limits<double>::infinity());
    // The same over every element of [first, last), in x order; `x(element)` and `y(element)`
    // read them.
    template <class Iterator, class X, class Y>
    static RangeStatistics over(Iterator first, Iterator last, X x, Y y);
};

template <class Iterator, class X, class Y>
RangeStatistics RangeStatistics::over(Iterator first, Iterator last, X x, Y y) {
    RangeStatistics s;
    double sum = 0;
    double lastY = 0;
    for (Iterator it = first; it != last; ++it) {
        const double value = y(*it);
        ++s.count;
        if (value == nothingInSight) {
            ++s.outOfRange;
            continue;
        }
        const double at = x(*it);
        if (s.temperatures() == 1) {
            s.minimum = s.maximum = s.firstY = value;
            s.minimumX = s.maximumX = s.firstX = at;
        } else if (value < s.minimum) {
            s.minimum = value;
            s.minimumX = at;
        } else if (value > s.maximum) {
            s.maximum = value;
            s.maximumX = at;
        }
        sum += value;
        s.lastX = at;
        lastY = value;
    }
    const qsizetype n = s.temperatures();
    if (n == 0)
        return s;
    s.sum = sum;
    s.mean = sum / double(n);
    const double minutes = (s.lastX - s.firstX) * 24 * 60;
    if (n >= 2 && minutes > 0)
        s.ratePerMinute = (lastY - s.firstY) / minutes;
    return s;
}

} // namespace vezha
