#pragma once

#include <QString>
#include <optional>

namespace vezha {

// The temperatures the user wants to be warned about, in whole degrees Celsius. Either limit may
// be off. The hysteresis keeps a value that hovers at a limit from raising and clearing the alarm
// with every frame: an alarm clears only once the value is that far back inside.
struct AlarmLimits {
    static constexpr int defaultHysteresis = 5;
    static constexpr int highestDegrees = 65535; // the top of the pyrometer's range

    // A limit or a hysteresis as a command line gives it: whole degrees from 0 to
    // highestDegrees; nullopt for anything else.
    static std::optional<int> parseDegrees(const QString& text);

    std::optional<int> high;
    std::optional<int> low;
    int hysteresis = defaultHysteresis;
    bool sound = true; // the window beeps while an alarm lasts

    bool any() const { return high || low; }
    // Why these limits make no sense, in Ukrainian; empty when they do.
    QString problem() const;

    friend bool operator==(const AlarmLimits&, const AlarmLimits&) = default;
};

} // namespace vezha
