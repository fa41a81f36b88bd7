#pragma once

#include "Reading.h"
#include "Readings.h"
#include "SeriesGaps.h"
#include "ValueExtents.h"

#include <QObject>
#include <QString>
#include <vector>

namespace vezha {

// The graph's single series: the readings in ascending x order (after those of equal x when
// added), each with a label and a colour made from it. The graph window draws it.
class GraphSeries : public QObject {
    Q_OBJECT
public:
    // Colours are 0xRRGGBB, or SeriesColour: "take the series' own colour" (red).
    static constexpr quint32 SeriesColour = 0x20000000u;
    static constexpr quint32 Blue = 0x0000FFu;

    explicit GraphSeries(const Readings& readings, QObject* parent = nullptr);

    int count() const { return int(count_); }
    bool isEmpty() const { return count_ == 0; }
    // Point i in x order. Inline: the statistics and the graph ask for millions of points a pass.
    const Reading& at(qsizetype i) const { return readings_.at(readingIndex(i)); }
    qsizetype readingIndex(qsizetype i) const {
        return order_.empty() ? i : order_[std::size_t(i)];
    }
    double x(qsizetype i) const { return at(i).x(); }
    double y(qsizetype i) const { return double(at(i).value); }
    quint32 colour(qsizetype i) const { return colourOf(at(i)); }
    static quint32 colourOf(const Reading& r) { return r.opened ? Blue : SeriesColour; }
    QString label(qsizetype i) const;

    // The indices [first, last) of the points with low <= x <= high: two binary searches.
    struct IndexRange {
        qsizetype first = 0;
        qsizetype last = 0;
        qsizetype size() const { return last - first; }
        bool empty() const { return last == first; }
    };
    IndexRange indexRange(double low, double high) const;
    qsizetype firstAtOrAfter(double x) const; // the first point with x >= `x`; count() if none
    qsizetype firstAfter(double x) const;     // the first point with x > `x`; count() if none
    // The values and kinds of the points [first, last): in time that does not grow with them.
    Extent extent(qsizetype first, qsizetype last) const;
    // Where the points' times have outages, kept up to date with the points.
    const SeriesGaps& gaps() const { return gaps_; }

signals:
    void inserted(int index); // one point, where it sorts
    void reset();             // all points replaced, or many added at once

private:
    void onAppended(qsizetype first, qsizetype count);
    void onReset();
    void rebuild();

    const Readings& readings_;
    qsizetype count_ = 0;
    // The readings' indices in x order; empty while the readings came in x order, as they
    // nearly always do.
    std::vector<quint32> order_;
    ValueExtents extents_;
    SeriesGaps gaps_;
};

} // namespace vezha
