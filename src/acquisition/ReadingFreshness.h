#pragma once

#include <chrono>
#include <optional>

namespace vezha {

// Whether the current value is news from the device. It is fresh while complete frames keep
// arriving, and stale once none has come for two seconds: the pyrometer sends many a second, and
// even the reopen cycle reads several bytes every 100 ms. The caller supplies monotonic time.
class ReadingFreshness {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    static constexpr std::chrono::seconds limit{2};

    enum class State {
        Waiting, // reading has just begun and no frame has come yet: neither fresh nor stale
        Fresh,   // a frame came less than `limit` ago
        Stale,   // nothing for `limit` or longer
    };

    // A run of reading begins: the device gets `limit` to deliver its first frame before its
    // silence counts.
    void start(TimePoint now) { waitingSince_ = now; }
    void frameArrived(TimePoint now) { lastFrame_ = now; }
    // The connection is gone: whatever was read before is no longer the current temperature.
    void forget() {
        lastFrame_.reset();
        waitingSince_.reset();
    }

    State state(TimePoint now) const;
    bool isFresh(TimePoint now) const { return state(now) == State::Fresh; }

private:
    std::optional<TimePoint> lastFrame_;
    std::optional<TimePoint> waitingSince_;
};

} // namespace vezha
