#pragma once

#include <QString>
#include <chrono>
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
    // The rate of change, up or down, beyond which the temperature moves too fast: degrees
    // Celsius a minute over the last `rateWindow`, the slope of the line through the readings
    // recorded in it (as the graph window's rate). Off without it.
    std::optional<int> maxRate;
    std::chrono::seconds rateWindow{60};
    static constexpr std::chrono::seconds shortestRateWindow{10};
    static constexpr std::chrono::seconds longestRateWindow{600};

    // How long the pyrometer may stay silent (no complete frame, the port lost too) and how long
    // it may see nothing (65535 in every frame) before either is an alarm; off without them.
    std::optional<std::chrono::seconds> silentAfter;
    std::optional<std::chrono::seconds> noTargetAfter;
    static constexpr std::chrono::seconds longestSpell{86400};

    bool any() const { return high || low; }
    // Any alarm at all that a program run at its changes could hear.
    bool anyAlarm() const { return any() || maxRate || silentAfter || noTargetAfter; }
    // Why these limits make no sense, in Ukrainian; empty when they do.
    QString problem() const;

    friend bool operator==(const AlarmLimits&, const AlarmLimits&) = default;
};

} // namespace vezha
