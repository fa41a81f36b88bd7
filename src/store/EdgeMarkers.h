#pragma once

#include "ValueExtents.h"

#include <vector>

namespace vezha {

// The readings of a graph that lie above or below its visible value range, as marks on the edge
// they lie beyond: one a pixel column and edge, standing for every such reading of the column.
// Columns are added left to right, each with the extent of the readings drawn in it (one
// reading's or many), so the marks come from the same pass that draws the line.
class EdgeMarkers {
public:
    enum class Edge : quint8 { Top, Bottom };
    struct Marker {
        double column = 0;
        Edge edge = Edge::Top;
        qint32 value = 0; // the farthest from the range: the highest above it, the lowest below
        quint8 kinds = 0; // Extent::Recorded, Extent::Opened
        bool operator==(const Marker&) const = default;
    };

    // Values from `low` to `high`, both included, are in view.
    EdgeMarkers(double low, double high) : low_(low), high_(high) {}

    void add(double column, const Extent& extent);
    const std::vector<Marker>& markers() const { return markers_; }

private:
    void merge(double column, Edge edge, qint32 value, quint8 kinds);

    double low_;
    double high_;
    std::vector<Marker> markers_;
};

} // namespace vezha
