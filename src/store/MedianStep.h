#pragma once

#include <QtGlobal>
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
    static std::size_t bucketOf(qint64 ms);
    static qint64 middleOf(std::size_t bucket);

    std::vector<qint64> counts_; // steps a bucket, as far as the longest step's bucket
    qint64 count_ = 0;
    // Where the median was last found: its bucket and how many steps lie in buckets before it.
    // Steps added since move it only a little, so finding it again starts from there.
    mutable std::size_t cursor_ = 0;
    mutable qint64 below_ = 0;
};

} // namespace vezha
