#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <vector>

namespace vezha {

// One point of the graph: x is a date-time number, y a temperature.
struct GraphPoint {
    // Colours are 0xRRGGBB, or SeriesColour: "take the series' own colour" (red).
    static constexpr quint32 SeriesColour = 0x20000000u;
    static constexpr quint32 Blue = 0x0000FFu;

    double x = 0;
    double y = 0;
    QString label;
    quint32 colour = SeriesColour;
};

// The graph's single series: points kept in ascending x order, each with a label and a colour.
// The graph window draws it.
class GraphSeries : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A deque: readings taken after a file was opened sort before all of its points, and go in
    // at the front without moving a million others.
    using Points = std::deque<GraphPoint>;

    const Points& points() const { return points_; }
    // The indices [first, last) of the points with low <= x <= high: two binary searches.
    struct IndexRange {
        std::size_t first = 0;
        std::size_t last = 0;
        std::size_t size() const { return last - first; }
        bool empty() const { return last == first; }
    };
    static IndexRange indexRange(const Points& points, double low, double high);
    IndexRange indexRange(double low, double high) const { return indexRange(points_, low, high); }
    int count() const { return int(points_.size()); }

    // Inserted where x sorts (after points of equal x); an append when x is the largest.
    void add(GraphPoint point);
    // Replaces every point at once (a loaded file): one sort, one notification.
    void setPoints(Points points);
    void setPoints(std::vector<GraphPoint> points);
    void setPoints(std::initializer_list<GraphPoint> points);
    void clear();

signals:
    void inserted(int index);
    void reset();

private:
    Points points_;
};

} // namespace vezha
