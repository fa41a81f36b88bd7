#pragma once

#include "Reading.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace vezha {

// The lowest and highest value of a run of readings, and which kinds (recorded, opened) it holds.
struct Extent {
    static constexpr quint8 Recorded = 1;
    static constexpr quint8 Opened = 2;

    qint32 minimum = std::numeric_limits<qint32>::max();
    qint32 maximum = std::numeric_limits<qint32>::min();
    quint8 kinds = 0;

    bool isEmpty() const { return kinds == 0; }
    void add(const Reading& r) {
        minimum = std::min(minimum, r.value);
        maximum = std::max(maximum, r.value);
        kinds |= r.opened ? Opened : Recorded;
    }
    void add(const Extent& e) {
        minimum = std::min(minimum, e.minimum);
        maximum = std::max(maximum, e.maximum);
        kinds |= e.kinds;
    }
};

// Extents of blocks of 64 readings, of 64 such blocks, and so on: the extent of any run of a
// sequence of readings is then put together from at most 2 x 63 pieces a level, so a graph finds
// what each pixel column holds in time that does not grow with the readings.
class ValueExtents {
public:
    static constexpr int kShift = 6; // 64 pieces a block

    // `at(i)` gives reading i of the sequence, 0 <= i < count.
    template <class At> void rebuild(qsizetype count, At at);
    // The same for a caller that goes through the readings itself, with other work on each:
    // start(count), take(i, reading i) for every i in order, finish(count).
    void start(qsizetype count) {
        levels_.clear();
        levels_.emplace_back(std::size_t((count + 63) >> kShift));
    }
    void take(qsizetype i, const Reading& r) { levels_[0][std::size_t(i >> kShift)].add(r); }
    void finish(qsizetype count);
    // Readings [first, count) were added at the end.
    template <class At> void appended(qsizetype first, qsizetype count, At at);
    template <class At> Extent over(qsizetype first, qsizetype last, At at) const;

private:
    static qsizetype blockSize(std::size_t level) { return qsizetype(1) << (kShift * (level + 1)); }

    std::vector<std::vector<Extent>> levels_; // level L: blocks of 64^(L+1) readings
};

template <class At> void ValueExtents::rebuild(qsizetype count, At at) {
    // Bottom up: the readings once for the first level, then each level from the one below.
    start(count);
    for (qsizetype i = 0; i < count; ++i)
        take(i, at(i));
    finish(count);
}

inline void ValueExtents::finish(qsizetype count) {
    while (blockSize(levels_.size() - 1) < count) {
        const std::vector<Extent>& below = levels_.back();
        std::vector<Extent> above((below.size() + 63) >> kShift);
        for (std::size_t b = 0; b < below.size(); ++b)
            above[b >> kShift].add(below[b]);
        levels_.push_back(std::move(above));
    }
}

template <class At> void ValueExtents::appended(qsizetype first, qsizetype count, At at) {
    // Levels up to the first whose one block covers every reading; a new level starts from the
    // one below it, as it stood before these readings.
    while (levels_.empty() || blockSize(levels_.size() - 1) < count) {
        const std::size_t level = levels_.size();
        std::vector<Extent> blocks;
        const auto addTo = [&](std::size_t block, const auto& what) {
            if (blocks.size() <= block)
                blocks.resize(block + 1);
            blocks[block].add(what);
        };
        if (level == 0) {
            for (qsizetype i = 0; i < first; ++i)
                addTo(std::size_t(i >> kShift), at(i));
        } else {
            const std::vector<Extent>& below = levels_[level - 1];
            for (std::size_t b = 0; b < below.size(); ++b)
                addTo(b >> kShift, below[b]);
        }
        levels_.push_back(std::move(blocks));
    }
    for (qsizetype i = first; i < count; ++i) {
        const Reading& r = at(i);
        for (std::size_t level = 0; level < levels_.size(); ++level) {
            std::vector<Extent>& blocks = levels_[level];
            const std::size_t block = std::size_t(i >> (kShift * (level + 1)));
            if (blocks.size() <= block)
                blocks.resize(block + 1);
            blocks[block].add(r);
        }
    }
}

template <class At> Extent ValueExtents::over(qsizetype first, qsizetype last, At at) const {
    Extent e;
    qsizetype lo = first;
    qsizetype hi = last;
    // Level -1 is the readings themselves.
    const auto add = [&](int level, qsizetype from, qsizetype to) {
        if (level < 0) {
            for (qsizetype i = from; i < to; ++i)
                e.add(at(i));
            return;
        }
        const qsizetype size = blockSize(std::size_t(level));
        const std::vector<Extent>& blocks = levels_[std::size_t(level)];
        for (qsizetype b = from / size; b < to / size; ++b)
            e.add(blocks[std::size_t(b)]);
    };
    for (int level = -1;; ++level) {
        const std::size_t next = std::size_t(level + 1);
        if (next < levels_.size()) {
            const qsizetype size = blockSize(next);
            const qsizetype up = (lo + size - 1) / size * size;
            const qsizetype down = hi / size * size;
            if (up < down) {
                add(level, lo, up);
                add(level, down, hi);
                lo = up;
                hi = down;
                continue;
            }
        }
        add(level, lo, hi);
        return e;
    }
}

} // namespace vezha
