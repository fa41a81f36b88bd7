#pragma once

#include "GraphSeries.h"

#include <iterator>
#include <limits>
#include <optional>

namespace vezha {

// Figures of the readings whose x lies in a range (the graph's visible time range): their
// number, the lowest and highest with the x of their first occurrence, the mean, and the rate of
// change between the first and the last of them, and the outages among them. Two binary searches
// and one pass.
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
    double sum = 0;
    // Outages between two of the readings (SeriesGaps); over() leaves them to its caller.
    qsizetype gaps = 0;

    // The same figures with one more reading after the last (x >= lastX), in constant time;
    // `firstY` is the value of the first reading.
    RangeStatistics withNext(double x, double y, double firstY) const;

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
    if (first == last)
        return s;
    s.minimum = s.maximum = y(*first);
    s.minimumX = s.maximumX = x(*first);
    double sum = 0;
    qsizetype count = 0;
    for (Iterator it = first; it != last; ++it) {
        const double value = y(*it);
        sum += value;
        ++count;
        if (value < s.minimum) {
            s.minimum = value;
            s.minimumX = x(*it);
        }
        if (value > s.maximum) {
            s.maximum = value;
            s.maximumX = x(*it);
        }
    }
    s.count = count;
    s.sum = sum;
    s.mean = sum / double(count);
    const Iterator back = std::prev(last);
    s.firstX = x(*first);
    s.lastX = x(*back);
    const double minutes = (s.lastX - s.firstX) * 24 * 60;
    if (count >= 2 && minutes > 0)
        s.ratePerMinute = (y(*back) - y(*first)) / minutes;
    return s;
}

} // namespace vezha
