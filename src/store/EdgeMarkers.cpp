#include "EdgeMarkers.h"

namespace vezha {

void EdgeMarkers::add(double column, const Extent& extent) {
    if (extent.isEmpty())
        return;
    // An extent tells only its lowest and highest value, and which kinds it holds: a column of
    // opened and recorded readings marks both kinds, whichever of them lies beyond.
    if (double(extent.maximum) > high_)
        merge(column, Edge::Top, extent.maximum, extent.kinds);
    if (double(extent.minimum) < low_)
        merge(column, Edge::Bottom, extent.minimum, extent.kinds);
}

void EdgeMarkers::merge(double column, Edge edge, qint32 value, quint8 kinds) {
    // Columns come in order, so a column's marks are the last one or two.
    for (auto it = markers_.rbegin(); it != markers_.rend() && it->column == column; ++it) {
        if (it->edge != edge)
            continue;
        it->value = edge == Edge::Top ? std::max(it->value, value) : std::min(it->value, value);
        it->kinds |= kinds;
        return;
    }
    markers_.push_back({column, edge, value, kinds});
}

} // namespace vezha
