#pragma once

#include <QString>
#include <QStringView>
#include <chrono>
#include <optional>

namespace vezha {

// Durations on the command line: whole numbers with a unit, h, m or s, one or more of them in
// that order: "1s", "90s", "5m", "1m30s", "8h". nullopt for anything else, and for nothing at all.
namespace DurationText {
std::optional<std::chrono::seconds> parse(QStringView text);
// "0:00:05", "12:34:56", "30:00:00": hours, minutes and seconds, for the status line.
QString clock(std::chrono::seconds elapsed);
} // namespace DurationText

} // namespace vezha
