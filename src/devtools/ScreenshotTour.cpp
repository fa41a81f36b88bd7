#include "ScreenshotTour.h"

#include "AlarmPictures.h"
#include "Application.h"
#include "ChartReadout.h"
#include "GraphMarksPictures.h"
#include "NotePictures.h"
#include "RatePictures.h"
#include "ReferencePictures.h"
#include "SeriesChart.h"
#include "StatisticsLine.h"
#include "Unit1.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include "Cp1251TextFile.h"
#include "DateTimeNumber.h"
#include "TextFormats.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cmath>

ScreenshotTour::ScreenshotTour(QString folder) : folder_(std::move(folder)) {
    prompts_.saveFallback = [this](const QString& proposed) {
        return std::optional<QString>(session_.path() + QLatin1Char('/') + proposed);
    };
    prompts_.yesWhenUnscripted = true;
}

void ScreenshotTour::start(Application& app) {
    QDir().mkpath(folder_);
    TForm1& form1 = app.form1();
    QTimer::singleShot(300, &form1, [&form1] { form1.BitBtn4->click(); });
    // A few timed readings at the one-second interval, then one by hand.
    QTimer::singleShot(5300, &form1, [&app] {
        app.form1().BitBtn4->click();
        app.form1().N8->trigger();
        app.form4().show();
        app.form5().show();
    });
    QTimer::singleShot(6300, &form1, [this, &app] {
        app.form1().grab().save(folder_ + QStringLiteral("/main-window.png"));
        // The graph shows a whole furnace cycle opened from a data file; a few seconds of
        // readings would be a short flat stroke.
        prompts_.openFallback = writeDemoDataFile(session_.path(), app.formats());
        app.form1().BitBtn5->click();
        TForm6& form6 = app.form6();
        form6.Chart1->replot();
        form6.Label_stats->refresh(); // it would follow on the next turn of the event loop
        form6.grab().save(folder_ + QStringLiteral("/graph-window.png"));
        showZoomedGraph(form6);
        form6.grab().save(folder_ + QStringLiteral("/graph-zoomed.png"));
        form6.Chart1->showDefaultView();
        NotePictures::take(app, prompts_, folder_);
        GraphMarksPictures::take(app, prompts_, session_.path(), folder_);
        ReferencePictures::take(app, prompts_, session_.path(), folder_);
        RatePictures::take(app, prompts_, session_.path(), folder_);
        app.form4().grab().save(folder_ + QStringLiteral("/about-program.png"));
        app.form5().grab().save(folder_ + QStringLiteral("/about-us.png"));
        // Last: the limit it sets would otherwise be drawn on the graph's pictures.
        AlarmPictures::take(app, folder_, [] { QCoreApplication::exit(0); });
    });
}

void ScreenshotTour::showZoomedGraph(TForm6& form6) {
    // The soak of the demo cycle, from 10:30 to 12:30, with the reading of 11:30 under the
    // pointer and the statistics of those two hours.
    const QDate day = QDate::currentDate().addDays(-1);
    const auto x = [&](int hour, int minute) {
        return vezha::DateTimeNumber::fromDateTime(QDateTime(day, QTime(hour, minute)));
    };
    SeriesChart& chart = *form6.Chart1;
    chart.setView(QCPRange(x(10, 30), x(12, 30)), QCPRange(1500, 1800));
    chart.replot();
    const QPoint pointer(qRound(chart.xAxis->coordToPixel(x(11, 30))),
                         qRound(chart.yAxis->coordToPixel(1650)));
    form6.readout()->showAt(pointer);
    form6.Label_stats->refresh();
    chart.replot();
}

QString ScreenshotTour::writeDemoDataFile(const QString& folder,
                                          const vezha::TextFormats& formats) {
    const QString name = folder + QStringLiteral("/furnace.grf");
    QStringList lines;
    const QDateTime start(QDate::currentDate().addDays(-1), QTime(9, 0));
    for (int minute = 0; minute <= 240; minute += 2) {
        // Heat-up over two hours, a soak near 1700 degrees, then cooling.
        const double t = minute / 60.0;
        const double value = t < 2   ? 450 + 1250 * std::sin(t / 2 * M_PI / 2)
                             : t < 3 ? 1700 + 20 * std::sin((t - 2) * 2 * M_PI)
                                     : 1700 - 900 * (1 - std::exp(-(t - 3) * 1.5));
        const QDateTime at = start.addSecs(minute * 60);
        lines << formats.dateText(at.date()) << formats.timeText(at.time())
              << vezha::TextFormats::valueText(qRound(value));
    }
    vezha::Cp1251TextFile::write(name, lines, vezha::Cp1251TextFile::Mode::Truncate);
    return name;
}
