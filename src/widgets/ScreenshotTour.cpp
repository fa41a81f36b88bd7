/*
 * Runs the picture tour on timers. requestedFolder reads the folder from the arguments, and the
 * constructor sends the saved files into the temporary session directory. start queues the clicks,
 * the window openings, the captures and the exit at fixed delays after it is called.
 */
#include "ScreenshotTour.h"

#include "Unit1.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>

QString ScreenshotTour::requestedFolder(const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--screenshots"));
    // For {"app", "--screenshots", "out"} this gives "out"; with the option last and nothing after
    // it, empty.
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

ScreenshotTour::ScreenshotTour(QString folder) : folder_(std::move(folder)) {
    prompts_.folder = session_.path();
}

void ScreenshotTour::start(TForm1& form1, TForm4& form4, TForm5& form5, TForm6& form6) {
    QDir().mkpath(folder_);
    QTimer::singleShot(300, &form1, [&form1] { form1.BitBtn4Click(); });
    // A few timed readings at the one-second interval, then one by hand.
    QTimer::singleShot(5300, &form1, [&form1, &form4, &form5] {
        form1.BitBtn4Click();
        form1.N8Click();
        form4.show();
        form5.show();
    });
    // Captures this and the forms by reference, so they must outlive these 6.3 seconds; form1 as
    // context drops a timer whose form is gone.
    QTimer::singleShot(6300, &form1, [this, &form1, &form4, &form5, &form6] {
        form1.grab().save(folder_ + QStringLiteral("/main-window.png"));
        form6.grab().save(folder_ + QStringLiteral("/graph-window.png"));
        form4.grab().save(folder_ + QStringLiteral("/about-program.png"));
        form5.grab().save(folder_ + QStringLiteral("/about-us.png"));
        QCoreApplication::exit(0);
    });
}
