/*
 * Classifies the reading at a time: a frame within limit wins over the start window, so one frame
 * while waiting already counts as fresh.
 */
#include "ReadingFreshness.h"

namespace vezha {

ReadingFreshness::State ReadingFreshness::state(TimePoint now) const {
    if (lastFrame_ && now - *lastFrame_ < limit)
        return State::Fresh;
    if (waitingSince_ && now - *waitingSince_ < limit)
        return State::Waiting;
    return State::Stale;
}

} // namespace vezha
