#pragma once

#include "AlarmLimits.h"

#include <QString>
#include <QStringList>

class QCoreApplication;

// What the command line asks of Вежа. Users have --help and --version (both answered here, and
// the program ends) and the alarm limits; the other options serve the end-to-end tests and the
// documentation's pictures and are not listed.
struct CommandLine {
    QString automationScript;       // --automation SCRIPT
    QString screenshotsFolder;      // --screenshots DIR
    vezha::AlarmLimits alarmLimits; // --high N, --low N
    QString error; // what is wrong with the command line, for standard error; empty when nothing

    static CommandLine parse(const QCoreApplication& app);
    // `arguments` starts with the program's name, as QCoreApplication::arguments() does.
    static CommandLine parse(const QStringList& arguments);
};
