#pragma once

#include "AlarmLimits.h"

#include <QString>
#include <chrono>
#include <memory>
#include <optional>

class QSettings;

namespace vezha {

// What the window keeps between runs for the person who uses it: the alarm limits, the span
// of the graph's rate now and the folder of the file dialogs. An INI file, the per-user one in Qt's
// usual place unless another is given; whatever it lacks or cannot make sense of is as if never
// set.
class UserSettings {
public:
    explicit UserSettings(const QString& file = defaultFile());
    ~UserSettings();

    // The per-user file: ~/.config/Вежа/Вежа.ini on Linux, %APPDATA%\Вежа\Вежа.ini on Windows.
    static QString defaultFile();
    QString file() const;

    // The limits stored, with those `commandLine` gives in their place: a limit or a time it
    // sets, a hysteresis other than the usual one. Stored limits that make no sense with the
    // command line's are left out: then the command line's alone.
    AlarmLimits limits(const AlarmLimits& commandLine = {}) const;
    void setLimits(const AlarmLimits& limits);

    std::optional<std::chrono::seconds> rateWindow() const;
    void setRateWindow(std::chrono::seconds window);

    // The folder the file dialogs last ended in (Windows only keeps it); empty when none.
    QString dialogFolder() const;
    void setDialogFolder(const QString& folder);

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace vezha
