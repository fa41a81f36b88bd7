#pragma once

#include <QString>
#include <chrono>

namespace vezha {

// What the recorder is doing, for its status output.
struct RecorderStatus {
    enum class State { Reading, Reconnecting, Noise, NoData };

    State state = State::Reading;
    std::chrono::seconds elapsed{0};
    int written = 0;
    QString lastValue; // empty until a value has been read
    QString when;      // date and time text of the last change, for lines in a journal
    // How readings go to the MQTT broker, for the end of the status line; empty without --mqtt.
    QString publishing;

    static QString stateText(State state);
};

} // namespace vezha
