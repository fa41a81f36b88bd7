#include "MedianStep.h"

#include <algorithm>
#include <bit>

namespace vezha {

namespace {
constexpr qint64 kExact = qint64(1) << MedianStep::kExactBits; // steps with a bucket each
constexpr qint64 kHalf = kExact / 2; // buckets in each further doubling of the step
} // namespace

std::size_t MedianStep::bucketOf(qint64 ms) {
    ms = std::max<qint64>(ms, 0);
    if (ms < kExact)
        return std::size_t(ms);
    // The step's highest kExactBits bits: `shift` bits below them are dropped.
    const int shift = std::bit_width(quint64(ms)) - kExactBits;
    const qint64 leading = ms >> shift; // kHalf .. kExact - 1
    return std::size_t(kExact + (shift - 1) * kHalf + (leading - kHalf));
}

qint64 MedianStep::middleOf(std::size_t bucket) {
    const auto b = qint64(bucket);
    if (b < kExact)
        return b;
    const int shift = int((b - kExact) / kHalf) + 1;
    const qint64 leading = kHalf + (b - kExact) % kHalf;
    return (leading << shift) + (qint64(1) << shift) / 2;
}

void MedianStep::add(qint64 ms) {
    const std::size_t bucket = bucketOf(ms);
    if (counts_.size() <= bucket)
        counts_.resize(bucket + 1);
    ++counts_[bucket];
    ++count_;
    if (bucket < cursor_)
        ++below_;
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
