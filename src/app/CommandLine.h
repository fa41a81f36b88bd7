#pragma once

#include <QString>

class QCoreApplication;

// What the command line asks of Вежа. Users have --help and --version (both answered here, and
// the program ends); the other options serve the end-to-end tests and the documentation's
// pictures and are not listed.
struct CommandLine {
    QString automationScript;  // --automation SCRIPT
    QString screenshotsFolder; // --screenshots DIR

    static CommandLine parse(const QCoreApplication& app);
};
