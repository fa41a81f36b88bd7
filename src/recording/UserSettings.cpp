/*
 * Reads and writes the window's lasting settings in an INI file through QSettings, under fixed
 * section/key names. Numbers are stored as text, an empty text meaning a limit switched off.
 * Readers treat an absent or unreadable key as unset, and each setter syncs at once so the file
 * holds the change right away.
 */
#include "UserSettings.h"

#include <QCoreApplication>
#include <QSettings>

namespace vezha {

namespace {

const QString kHigh = QStringLiteral("alarms/high");
const QString kLow = QStringLiteral("alarms/low");
const QString kHysteresis = QStringLiteral("alarms/hysteresis");
const QString kSound = QStringLiteral("alarms/sound");
const QString kSilent = QStringLiteral("alarms/silentAfter");
const QString kNoTarget = QStringLiteral("alarms/noTargetAfter");
const QString kRateWindow = QStringLiteral("graph/rateWindow");
const QString kDialogFolder = QStringLiteral("dialogs/folder");

// A whole number stored under `key`; nullopt when it is not there or is no number. An empty
// value is a limit switched off: `off` then.
std::optional<std::optional<int>> storedNumber(const QSettings& settings, const QString& key) {
    if (!settings.contains(key))
        return std::nullopt;
    // Trimmed before parsing, so " 42 " is 42, while "" is a switched-off limit and "4x" counts as
    // absent.
    const QString text = settings.value(key).toString().trimmed();
    if (text.isEmpty())
        return std::optional<int>();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return std::optional<int>(value);
}

// The inverse of storedNumber: a limit that is off is written as an empty text.
QString numberText(const std::optional<int>& value) {
    return value ? QString::number(*value) : QString();
}

std::optional<std::chrono::seconds> seconds(const std::optional<int>& value) {
    return value ? std::optional(std::chrono::seconds(*value)) : std::nullopt;
}

std::optional<int> count(const std::optional<std::chrono::seconds>& value) {
    return value ? std::optional(int(value->count())) : std::nullopt;
}

} // namespace

UserSettings::UserSettings(const QString& file)
    : settings_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {}

UserSettings::~UserSettings() = default;

QString UserSettings::defaultFile() {
    const QString application = QCoreApplication::applicationName();
    const QString organization = QCoreApplication::organizationName();
    // A QSettings built only to ask where the per-user INI file lives; with no organization name
    // set, the application name serves for both.
    return QSettings(QSettings::IniFormat, QSettings::UserScope,
                     organization.isEmpty() ? application : organization, application)
        .fileName();
}

QString UserSettings::file() const {
    return settings_->fileName();
}

// Built field by field over the command line's values, which win wherever they are set.
AlarmLimits UserSettings::limits(const AlarmLimits& commandLine) const {
    AlarmLimits stored = commandLine;
    const QSettings& s = *settings_;
    if (!commandLine.high)
        if (const auto v = storedNumber(s, kHigh))
            stored.high = *v;
    if (!commandLine.low)
        if (const auto v = storedNumber(s, kLow))
            stored.low = *v;
    // Hysteresis has no unset state, so the stored one applies only while the command line keeps
    // the default, and a stored empty one is passed over.
    if (commandLine.hysteresis == AlarmLimits::defaultHysteresis)
        if (const auto v = storedNumber(s, kHysteresis); v && *v)
            stored.hysteresis = **v;
    // The stored sound choice replaces the command line's whenever the key exists.
    if (s.contains(kSound))
        stored.sound = s.value(kSound).toBool();
    if (!commandLine.silentAfter)
        if (const auto v = storedNumber(s, kSilent))
            stored.silentAfter = seconds(*v);
    if (!commandLine.noTargetAfter)
        if (const auto v = storedNumber(s, kNoTarget))
            stored.noTargetAfter = seconds(*v);
    // Checks high and low from both sources together: any value outside 0 to highestDegrees
    // discards everything stored.
    for (const std::optional<int>* degrees : {&stored.high, &stored.low})
        if (*degrees && (**degrees < 0 || **degrees > AlarmLimits::highestDegrees))
            return commandLine;
    // Limits that together fail AlarmLimits' own check fall back to the command line alone.
    return stored.problem().isEmpty() ? stored : commandLine;
}

void UserSettings::setLimits(const AlarmLimits& limits) {
    QSettings& s = *settings_;
    s.setValue(kHigh, numberText(limits.high));
    s.setValue(kLow, numberText(limits.low));
    s.setValue(kHysteresis, limits.hysteresis);
    s.setValue(kSound, limits.sound);
    s.setValue(kSilent, numberText(count(limits.silentAfter)));
    s.setValue(kNoTarget, numberText(count(limits.noTargetAfter)));
    s.sync();
}

std::optional<std::chrono::seconds> UserSettings::rateWindow() const {
    const auto v = storedNumber(*settings_, kRateWindow);
    // Absent, unreadable or empty gives no window, and so does a window outside the shortest and
    // longest allowed.
    if (!v || !*v)
        return std::nullopt;
    const std::chrono::seconds window(**v);
    if (window < AlarmLimits::shortestRateWindow || window > AlarmLimits::longestRateWindow)
        return std::nullopt;
    return window;
}

void UserSettings::setRateWindow(std::chrono::seconds window) {
    settings_->setValue(kRateWindow, int(window.count()));
    settings_->sync();
}

QString UserSettings::dialogFolder() const {
    return settings_->value(kDialogFolder).toString();
}

void UserSettings::setDialogFolder(const QString& folder) {
    settings_->setValue(kDialogFolder, folder);
    settings_->sync();
}

} // namespace vezha
