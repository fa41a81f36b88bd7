/*
 * Builds the whole application for a test from `AppServices`, filling only what the caller left
 * empty with the rig's own clock, prompts, locale and a settings file in its temporary folder, and
 * naming the serial device through the environment. The helpers then drive and inspect that
 * application through its form, display list and reading loop.
 */
#include "AppRig.h"

#include "DisplayList.h"
#include "ReadingLoop.h"
#include "Ticker.h"
#include "Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

AppRig::AppRig(const QString& port, AppServices services) {
    if (!services.clock) {
        // Set before the application exists, so every ticker it makes runs from the event loop.
        clock.tickFromEventLoop();
        services.clock = &clock;
    }
    if (!services.prompts)
        services.prompts = &prompts;
    if (!services.locale)
        services.locale = testLocale();
    // Never the person's own: what one test chooses must not reach the next.
    if (services.settingsFile.isEmpty())
        services.settingsFile = dir.file(QStringLiteral("settings.ini"));
    // Starts from the given environment or an empty one, never the process's own, so COM1 is set
    // only by `port`.
    QProcessEnvironment env = services.environment.value_or(QProcessEnvironment());
    if (!port.isEmpty())
        env.insert(QStringLiteral("VEZHA_COM1"), port);
    services.environment = env;
    app = std::make_unique<Application>(std::move(services));
}

AppRig::~AppRig() = default;

void AppRig::pressData() const {
    form().BitBtn4->click();
}

void AppRig::startReading() {
    prompts.saveAnswers.enqueue(base());
    pressData();
}

QStringList AppRig::samples() const {
    return app->display().lines().mid(3);
}

bool AppRig::pollingOff() const {
    const vezha::ReadingLoop& loop = app->loop();
    // Off only when both timers have stopped and no reading is under way.
    return !loop.Timer1.isActive() && !loop.Timer2.isActive() && !loop.isReading();
}

QString textOf(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    // Any other kind of widget, or null, gives an empty string.
    return {};
}

QList<QMessageBox*> openBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            boxes << box;
    return boxes;
}
