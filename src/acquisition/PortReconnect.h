#pragma once

#include <chrono>
#include <optional>

namespace vezha {

// What to do after each reopen of the port. A port that has opened in this run of reading and
// then fails is taken for a device that went away for a while (a cable pulled, an adapter
// re-plugged): reading goes on, the reopen keeps trying at a slower pace, and the user is told
// once per outage. A port that fails at the first open of a run is most likely the wrong one:
// reading stops, as it does everywhere when reconnecting is switched off.
class PortReconnect {
public:
    static constexpr std::chrono::milliseconds normalPace{100};

    struct Decision {
        bool keepReading = true;
        bool showBox = false; // tell the user about this failure
        // Set when the connection changes: true when it is lost, false when it is back.
        std::optional<bool> connectionLost;
        std::chrono::milliseconds nextReopen = normalPace;

        bool operator==(const Decision&) const = default;
    };

    // A new run of reading (the data button after Stop or after a failure).
    void restart();
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    Decision opened();
    Decision failed();

    bool isConnectionLost() const { return lost_; }

private:
    bool enabled_ = true;
    bool openedInRun_ = false;
    bool lost_ = false;
    bool boxShown_ = false; // for the current outage
    int failuresInRow_ = 0;
};

} // namespace vezha
