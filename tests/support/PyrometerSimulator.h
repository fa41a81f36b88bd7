#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

// Runs vezha-pyrometer-sim on a pseudo-terminal of its own (--pty is added to the arguments) and
// stops it when destroyed. Works with or without an event loop.
class PyrometerSimulator {
public:
    // program: the simulator's path (tests get it as VEZHA_SIM_PATH); arguments such as
    // {"--value", "1000"} or {"--profile", "heat", "--noise"}.
    PyrometerSimulator(const QString& program, const QStringList& arguments,
                       std::chrono::milliseconds startTimeout = std::chrono::seconds(5));
    ~PyrometerSimulator();
    PyrometerSimulator(const PyrometerSimulator&) = delete;
    PyrometerSimulator& operator=(const PyrometerSimulator&) = delete;

    // True once the simulator has announced its device.
    bool isRunning() const { return !devicePath_.isEmpty(); }
    // The slave device to open, e.g. /dev/pts/3; empty when the start failed.
    QString devicePath() const { return devicePath_; }
    // Why the start failed, for a test's failure message.
    QString errorText() const { return errorText_; }
    // For tests that signal the simulator (suspend it, say); 0 when it is not running.
    qint64 processId() const { return process_.processId(); }

private:
    QProcess process_;
    QString devicePath_;
    QString errorText_;
};
