#include "MedianStep.h"

namespace vezha {

qint64 MedianStep::middleOf(std::size_t bucket) {
    const auto b = qint64(bucket);
    if (b < kExact)
        return b;
    const int shift = int((b - kExact) / kHalf) + 1;
    const qint64 leading = kHalf + (b - kExact) % kHalf;
    return (leading << shift) + (qint64(1) << shift) / 2;
}

void MedianStep::clear() {
    counts_.clear();
    count_ = 0;
    cursor_ = 0;
    below_ = 0;
}

qint64 MedianStep::median() const {
    if (count_ == 0)
        return 0;
    const qint64 rank = (count_ - 1) / 2; // steps before the median
    // Back while the median lies before the cursor's bucket, on while it lies after it.
    while (below_ > rank) {
        --cursor_;
        below_ -= counts_[cursor_];
    }
    while (below_ + counts_[cursor_] <= rank) {
        below_ += counts_[cursor_];
        ++cursor_;
    }
    return middleOf(cursor_);
}

} // namespace vezha
