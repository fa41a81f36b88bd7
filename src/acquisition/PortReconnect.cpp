#include "PortReconnect.h"

#include <algorithm>
#include <iterator>

namespace vezha {

namespace {

using namespace std::chrono_literals;

// While the device is away, reopening ten times a second only keeps the system busy; a
// returning device is still picked up within a second.
std::chrono::milliseconds paceAfter(int failuresInRow) {
    constexpr std::chrono::milliseconds paces[] = {250ms, 500ms, 1000ms};
    return paces[std::min<std::size_t>(failuresInRow - 1, std::size(paces) - 1)];
}

} // namespace

void PortReconnect::restart() {
    openedInRun_ = false;
    lost_ = false;
    boxShown_ = false;
    failuresInRow_ = 0;
}

PortReconnect::Decision PortReconnect::opened() {
    Decision decision;
    openedInRun_ = true;
    failuresInRow_ = 0;
    if (lost_) {
        lost_ = false;
        decision.connectionLost = false;
    }
    // Only a port that has worked again earns a new box when it fails again.
    boxShown_ = false;
    return decision;
}

PortReconnect::Decision PortReconnect::failed() {
    Decision decision;
    if (!enabled_ || !openedInRun_) {
        decision.keepReading = false;
        decision.showBox = true;
        return decision;
    }
    ++failuresInRow_;
    if (!lost_) {
        lost_ = true;
        decision.connectionLost = true;
    }
    decision.showBox = !boxShown_;
    boxShown_ = true;
    decision.nextReopen = paceAfter(failuresInRow_);
    return decision;
}

} // namespace vezha
