#pragma once

#include "AlarmLimits.h"
#include "LocaleFormats.h"

#include <QProcessEnvironment>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace vezha {
class Clock;
class Prompts;
class ReadingPublisher;
class SerialDevice;
} // namespace vezha

// What the program works with from outside. Anything left empty is the real thing: the system
// clock, real dialogs, the platform's serial device, the system's regional settings and
// environment, the per-user settings file and the help program beside Вежа. Tests, the benchmark
// and the documentation's tooling put their own in.
struct AppServices {
    vezha::Clock* clock = nullptr;
    vezha::Prompts* prompts = nullptr;
    vezha::SerialDevice* device = nullptr;
    std::optional<vezha::LocaleFormats> locale;
    std::optional<QProcessEnvironment> environment;
    QString helpProgram;
    // From the command line; none by default. What it sets wins over what the settings keep.
    vezha::AlarmLimits alarmLimits;
    // The per-user settings file (the alarm limits, the rate's span); empty: Qt's usual place.
    QString settingsFile;
    // --mqtt: a publisher for the session of a base name; its data file is the outbox.
    std::function<std::unique_ptr<vezha::ReadingPublisher>(const QString&)> publisher;
    QString onAlarm; // --on-alarm
};
