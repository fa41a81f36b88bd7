#include "AlarmPictures.h"

#include "ActivityBar.h"
#include "AlarmLimits.h"
#include "AlarmWatch.h"
#include "Application.h"
#include "Unit1.h"

#include <QPixmap>
#include <QPushButton>
#include <QTimer>

void AlarmPictures::take(Application& app, const QString& folder, std::function<void()> done) {
    TForm1& form1 = app.form1();
    const vezha::AlarmLimits before = app.alarms().limits();
    // The simulated furnace never goes below 400 °C: every reading of it is above this limit.
    vezha::AlarmLimits limits = before;
    limits.high = 400;
    limits.sound = true;
    app.alarms().setLimits(limits);
    // "Графік → Очистити": the list holds the files the tour opened before.
    form1.N10->trigger();
    form1.BitBtn4->click();
    // A few readings at the one-second interval: the alarm raised and sounding.
    QTimer::singleShot(3000, &form1, [&app, folder, before, done = std::move(done)] {
        TForm1& form1 = app.form1();
        // While bytes come, the bar that jumps with each of them holds back its paints between
        // two of its levels, and a picture taken then would show whatever lay beneath it: it is
        // let paint for the picture alone. Stopping first would end the alarm too.
        ActivityBar& bar = *form1.ProgressBar1;
        const bool held = bar.testAttribute(Qt::WA_UpdatesDisabled);
        bar.setAttribute(Qt::WA_UpdatesDisabled, false);
        const QPixmap picture = form1.grab();
        bar.setAttribute(Qt::WA_UpdatesDisabled, held);
        picture.save(folder + QStringLiteral("/alarm-acknowledge.png"));
        form1.BitBtn2->click(); // Стоп
        app.alarms().setLimits(before);
        done();
    });
}
