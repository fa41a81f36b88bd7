#pragma once

#include "AlarmLimits.h"
#include "RecordOptions.h"

#include <QString>
#include <QStringList>

class QCoreApplication;

// What the command line asks of Вежа. Users have --help and --version (both answered here, and
// the program ends), the alarm limits and program and the MQTT broker, as vezha-record reads
// them; the other options serve the end-to-end tests and the documentation's pictures and are
// not listed.
struct CommandLine {
    QString automationScript;       // --automation SCRIPT
    QString screenshotsFolder;      // --screenshots DIR
    vezha::AlarmLimits alarmLimits; // --high N, --low N, --hysteresis N
    // The same and the rest of what goes out besides the files: --on-alarm, --mqtt and its own.
    vezha::RecordOptions outputs;
    QString error;    // what is wrong with the command line, for standard error; empty when nothing
    int exitCode = 1; // with an error: 2 when the alarm program cannot run

    static CommandLine parse(const QCoreApplication& app);
    // `arguments` starts with the program's name, as QCoreApplication::arguments() does.
    static CommandLine parse(const QStringList& arguments);
};
