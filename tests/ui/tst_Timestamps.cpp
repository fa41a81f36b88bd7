// The window at one reading a second, started ten times at once on ten simulated pyrometers, on
// the system's own clock: in every session each reading is stamped one second after the one
// before, none sharing a second with another and none skipped. A minute of real time.
#include "Application.h"
#include "DisplayList.h"
#include "PyrometerSimulator.h"
#include "ScriptedPrompts.h"
#include "TempDir.h"
#include "TestLocale.h"
#include "TimedRecords.h"
#include "Unit1.h"

#include <QPushButton>
#include <QtTest>

#include <memory>
#include <vector>

class TestTimestamps : public QObject {
    Q_OBJECT
private slots:
    void everyReadingAtOneSecondHasASecondOfItsOwn();
};

void TestTimestamps::everyReadingAtOneSecondHasASecondOfItsOwn() {
    constexpr int starts = 10;
    constexpr int seconds = 60;
    TempDir dir;
    struct Window {
        std::unique_ptr<PyrometerSimulator> pyrometer;
        ScriptedPrompts prompts;
        std::unique_ptr<Application> app;
    };
    std::vector<std::unique_ptr<Window>> windows;
    for (int i = 0; i < starts; ++i) {
        auto window = std::make_unique<Window>();
        window->pyrometer = std::make_unique<PyrometerSimulator>(QStringLiteral(VEZHA_SIM_PATH),
                                                                 QStringList{"--value", "1000"});
        QVERIFY2(window->pyrometer->isRunning(), qPrintable(window->pyrometer->errorText()));
        AppServices services; // the system's clock
        services.prompts = &window->prompts;
        services.locale = testLocale();
        QProcessEnvironment env;
        env.insert(QStringLiteral("VEZHA_COM1"), window->pyrometer->devicePath());
        services.environment = env;
        window->app = std::make_unique<Application>(services);
        windows.push_back(std::move(window));
    }
    for (int i = 0; i < starts; ++i) {
        Window& window = *windows[std::size_t(i)];
        window.prompts.saveAnswers.enqueue(dir.file(QString::number(i)));
        window.app->form1().BitBtn4->click();
    }
    const auto readings = [](const Window& window) {
        return window.app->display().lines().size() - 3; // below the day header and headings
    };
    for (const auto& window : windows)
        QTRY_VERIFY_WITH_TIMEOUT(readings(*window) >= seconds, (seconds + 60) * 1000);
    for (const auto& window : windows)
        window->app->form1().BitBtn2->click();

    for (int i = 0; i < starts; ++i) {
        const QString problem = secondsProblem(dir.file(QString::number(i)) + ".grf",
                                               windows[std::size_t(i)]->app->formats());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

QTEST_MAIN(TestTimestamps)
#include "tst_Timestamps.moc"
