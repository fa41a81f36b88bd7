#pragma once

namespace vezha {

// Run-wide switch: once the data button has been pressed, a "/" date separator is written as "-"
// for the rest of the run. Off at start, never switched off again. Shared by the windows and the
// recording logic.
class DateSeparatorRule {
public:
    bool isActive() const { return active_; }
    void activate() { active_ = true; }

private:
    bool active_ = false;
};

} // namespace vezha
