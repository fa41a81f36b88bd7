#pragma once

#include <QtGlobal>
#include <algorithm>
#include <bit>
#include <vector>

namespace vezha {

// The median of a run's time steps, in milliseconds, kept up to date as steps come: each step is
// counted in a bucket, so a step added costs the same however many there are, and so does asking
// for the median while it moves little. Steps under 8.192 s have a bucket each, so the median of
// a run read at any interval up to there is exact; longer ones share buckets 1/4096 of their
// size wide, and the median is then the middle of its bucket.
class MedianStep {
public:
    void add(qint64 ms);
    void clear();

    qint64 count() const { return count_; }
    // The lower of the two middle steps for an even count; 0 when there are none.
    qint64 median() const;

    static constexpr int kExactBits = 13;

private:
    static constexpr qint64 kExact = qint64(1) << kExactBits; // steps with a bucket each
    static constexpr qint64 kHalf = kExact / 2; // buckets in each further doubling of the step

    static std::size_t bucketOf(qint64 ms);
    static qint64 middleOf(std::size_t bucket);

    std::vector<qint64> counts_; // steps a bucket, as far as the longest step's bucket
    qint64 count_ = 0;
    // Where the median was last found: its bucket and how many steps lie in buckets before it.
    // Steps added since move it only a little, so finding it again starts from there.
    mutable std::size_t cursor_ = 0;
    mutable qint64 below_ = 0;
};

// In the header: an opened file adds its millions of steps in one pass.
inline std::size_t MedianStep::bucketOf(qint64 ms) {
    ms = std::max<qint64>(ms, 0);
    if (ms < kExact)
        return std::size_t(ms);
    // The step's highest kExactBits bits: `shift` bits below them are dropped.
    const int shift = std::bit_width(quint64(ms)) - kExactBits;
    const qint64 leading = ms >> shift; // kHalf .. kExact - 1
    return std::size_t(kExact + (shift - 1) * kHalf + (leading - kHalf));
}

inline void MedianStep::add(qint64 ms) {
    const std::size_t bucket = bucketOf(ms);
    if (counts_.size() <= bucket)
        counts_.resize(bucket + 1);
    ++counts_[bucket];
    ++count_;
    if (bucket < cursor_)
        ++below_;
}

} // namespace vezha
