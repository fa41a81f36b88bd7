#pragma once

#include "GraphSeries.h"

#include <iterator>
#include <limits>
#include <optional>

namespace vezha {

// Figures of the readings whose x lies in a range (the graph's visible time range): their
// number, the lowest and highest with the x of their first occurrence, the mean, the rate of
// change (the slope of the least-squares line through them, so that a view that rose and fell
// again reads as level rather than as its two ends), and the outages among them. Two binary
// searches and one pass. 65535, what the pyrometer sends with nothing in its sight, is counted
// apart and left out of every figure: it is no temperature.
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
    // Degrees Celsius a minute, the least-squares slope: none for fewer than two readings or
    // when they share one time.
    std::optional<double> ratePerMinute;
    double sum = 0;
    // The fit's running sums, kept so that one more reading is taken in without a new pass: of the
    // minutes since the first temperature, of their squares, of the degrees since it, and of the
    // products. Measured from the first temperature, not from the date-time zero, so that the
    // differences the slope is made of keep their digits over millions of readings; and no
    // division a reading, which a pass over millions would feel.
    double sumMinutes = 0;
    double sumMinutesSquared = 0;
    double sumRise = 0;
    double sumMinutesRise = 0;
    // Outages between two of the readings (SeriesGaps); over() leaves them to its caller.
    qsizetype gaps = 0;

    // The same figures with one more reading after the last (x >= lastX), in constant time.
    RangeStatistics withNext(double x, double y) const;
    // Takes in a temperature (not 65535) after the last, counted already; finish() then works out
    // the mean and the rate.
    void take(double x, double y);
    void finish();

    static RangeStatistics of(const GraphSeries& series,
                              double low = -std::numeric_limits<double>::infinity(),
                              double high = std::numeric_limits<double>::infinity());
    // The same over every element of [first, last), in x order; `x(element)` and `y(element)`
    // read them.
    template <class Iterator, class X, class Y>
    static RangeStatistics over(Iterator first, Iterator last, X x, Y y);
};

// In the header, so that a pass over millions of readings keeps the sums in registers.
inline void RangeStatistics::take(double x, double y) {
    if (temperatures() == 1) {
        minimum = maximum = firstY = y;
        minimumX = maximumX = firstX = x;
    } else if (y < minimum) {
        minimum = y;
        minimumX = x;
    } else if (y > maximum) {
        maximum = y;
        maximumX = x;
    }
    sum += y;
    lastX = x;
    const double minutes = (x - firstX) * 24 * 60;
    const double rise = y - firstY;
    sumMinutes += minutes;
    sumMinutesSquared += minutes * minutes;
    sumRise += rise;
    sumMinutesRise += minutes * rise;
}

template <class Iterator, class X, class Y>
RangeStatistics RangeStatistics::over(Iterator first, Iterator last, X x, Y y) {
    RangeStatistics s;
    for (Iterator it = first; it != last; ++it) {
        const double value = y(*it);
        ++s.count;
        if (value == nothingInSight)
            ++s.outOfRange;
        else
            s.take(x(*it), value);
    }
    s.finish();
    return s;
}

} // namespace vezha
