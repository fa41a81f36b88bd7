#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <chrono>

namespace vezha {

// One value of the pyrometer as the reading loop hands it on, read together with the clock
// once: whoever records, judges or publishes it takes its time from here, never from the clock
// or the decoder itself.
struct ReadingSample {
    qint32 value = 0;
    // When it was read; for a timed reading, the moment it was due on the schedule.
    QDateTime wall;
    std::chrono::steady_clock::time_point steady{};
    // Read in this run of reading and recently enough to be the temperature now.
    bool fresh = false;
    // Timer3's, as opposed to a reading taken by hand.
    bool timed = false;

    // What the pyrometer sends with nothing in its sight (all four digits F). The files keep it
    // as it came; it is no temperature to judge, average or warn about.
    static constexpr qint32 nothingInSight = 65535;
    bool isTemperature() const { return value != nothingInSight; }
};

} // namespace vezha
