#pragma once

#include "Application.h"
#include "FakeClock.h"
#include "ScriptedPrompts.h"
#include "TempDir.h"
#include "TestLocale.h"

#include <QString>
#include <QStringList>
#include <memory>

class QMessageBox;
class QWidget;
class TForm1;

// The program as it runs, built through the application on its real windows, files and serial
// device, with a scripted clock and scripted answers; COM1 is the device `port` names.
struct AppRig {
    FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(10, 20, 30))};
    ScriptedPrompts prompts;
    TempDir dir;
    std::unique_ptr<Application> app;

    // Left empty in `services`, the clock, the prompts and the locale are the rig's.
    explicit AppRig(const QString& port = {}, AppServices services = {});
    ~AppRig();

    TForm1& form() const { return app->form1(); }
    QString base() const { return dir.file(QStringLiteral("session")); }
    void pressData() const;
    // A fresh session: the save dialog answered with `base()`, then reading starts.
    void startReading();
    // The sample lines of the display list, below its three header lines.
    QStringList samples() const;
    bool pollingOff() const;
};

// The text a label, a button or a line edit shows.
QString textOf(const QWidget* widget);
// The message boxes on screen.
QList<QMessageBox*> openBoxes();
