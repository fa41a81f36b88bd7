#pragma once

#include "AlarmLimits.h"

#include <QString>
#include <chrono>
#include <optional>

namespace vezha {

// What vezha-record was asked to do.
struct RecordOptions {
    enum class Existing { Refuse, Continue, Overwrite };

    QString port = QStringLiteral("COM1"); // a port name, mapped as the program maps it
    QString device;                        // a device path; used instead of the port when set
    std::chrono::seconds interval{1};
    Existing existing = Existing::Refuse;
    std::optional<int> count;                    // stop after this many readings
    std::optional<std::chrono::seconds> running; // stop after this long
    QString baseName;
    // Readings published to an MQTT broker as well (--mqtt); the password never comes from the
    // command line.
    QString mqttUrl;
    QString mqttCaFile;
    QString mqttUser;
    QString mqttPasswordFile;
    // The alarm limits (--high, --low, --hysteresis) and the program run at each change of the
    // alarm (--on-alarm); no sound without a window.
    AlarmLimits alarmLimits = quiet();
    QString onAlarm;
    // A reference run (--reference, a data file) and how far the readings may stray from it
    // (--max-deviation, °C) before an alarm: both or neither.
    QString referenceFile;
    std::optional<int> maxDeviation;

    static AlarmLimits quiet() {
        AlarmLimits limits;
        limits.sound = false;
        return limits;
    }

    // What messages call the port: its name, or the device's path.
    QString portLabel() const { return device.isEmpty() ? port : device; }
};

} // namespace vezha
