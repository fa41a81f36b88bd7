/*
 * Counts the gaps inside a range of readings with two binary searches over the ascending list of
 * readings that follow a gap.
 */
#include "SeriesGaps.h"

namespace vezha {

qsizetype SeriesGaps::within(qsizetype first, qsizetype last) const {
    if (last - first < 2)
        return 0;
    // Gaps before readings first + 1 .. last - 1.
    const auto from = std::upper_bound(gaps_.begin(), gaps_.end(), quint32(first));
    const auto to = std::lower_bound(gaps_.begin(), gaps_.end(), quint32(last));
    return std::max<qsizetype>(0, to - from);
}

} // namespace vezha
