#pragma once

#include "recording/Prompts.h"

#include <QString>
#include <cstdio>

// A person who always answers the same: the given names in the save and open dialogs, Yes to
// every question. Errors are passed on to stderr, as a benchmark that hit one measured nothing.
class AutoPrompts final : public vezha::Prompts {
public:
    QString saveName;
    QString openName;
    int errors = 0;

    std::optional<QString> saveFileName(const QString&, const QString&) override {
        return saveName;
    }
    std::optional<QString> openFileName(const QString&) override { return openName; }
    bool warningYesNo(const QString&) override { return true; }
    bool questionYesNo(const QString&, const QString&) override { return true; }
    void error(const QString& text, const QString& details) override {
        ++errors;
        std::fprintf(stderr, "error: %s %s\n", qPrintable(text), qPrintable(details));
    }
    void message(const QString& text, const QString& details) override {
        std::fprintf(stderr, "message: %s %s\n", qPrintable(text), qPrintable(details));
    }
};
