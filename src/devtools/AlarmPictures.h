#pragma once

#include <QString>
#include <functional>

class Application;

// The documentation's picture of an alarm being answered: a session recording the simulated
// furnace above a high limit, the box coloured, the status bar naming the alarm and the
// "Підтвердити" button shown. Saves the main window once a few readings came, stops the session,
// puts the limits back as they were and calls `done`.
class AlarmPictures {
public:
    static void take(Application& app, const QString& folder, std::function<void()> done);
};
