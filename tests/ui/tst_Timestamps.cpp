// The window at one reading a second: the program itself started ten times at once, offscreen,
// each on a simulated pyrometer of its own and driven by its automation script, for half a minute
// of real time. In every session each reading is stamped one second after the one before, none
// sharing a second with another and none skipped: a timer drifting by the few per cent a coarse
// timer may would have put two readings in one second, or skipped one, well within that.
#include "DateSeparatorRule.h"
#include "LocaleFormats.h"
#include "PyrometerSimulator.h"
#include "TempDir.h"
#include "TextFormats.h"
#include "TimedRecords.h"

#include <QFile>
#include <QProcess>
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
    constexpr int seconds = 30;
    TempDir dir;
    std::vector<std::unique_ptr<PyrometerSimulator>> pyrometers;
    std::vector<std::unique_ptr<QProcess>> windows;
    for (int i = 0; i < starts; ++i) {
        pyrometers.push_back(std::make_unique<PyrometerSimulator>(QStringLiteral(VEZHA_SIM_PATH),
                                                                  QStringList{"--value", "1000"}));
        QVERIFY2(pyrometers.back()->isRunning(), qPrintable(pyrometers.back()->errorText()));
        const QString script = dir.file(QStringLiteral("script%1.txt").arg(i));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("save-answer %1\n"
                                  "click BitBtn4\n"
                                  "wait %2\n"
                                  "click BitBtn2\n"
                                  "answer yes\n"
                                  "click BitBtn1\n")
                       .arg(dir.file(QString::number(i)))
                       .arg(seconds * 1000 + 500)
                       .toUtf8());
        file.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VEZHA_COM1"), pyrometers.back()->devicePath());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        windows.push_back(std::make_unique<QProcess>());
        windows.back()->setProcessEnvironment(env);
        windows.back()->start(QStringLiteral(VEZHA_DEV_EXE_PATH), {"--automation", script});
        QVERIFY2(windows.back()->waitForStarted(10000), qPrintable(windows.back()->errorString()));
    }
    // The files' dates and times as the program writes them under the same settings.
    vezha::DateSeparatorRule rule;
    rule.activate();
    const vezha::TextFormats formats(vezha::LocaleFormats::fromSystem(), rule);
    for (int i = 0; i < starts; ++i) {
        QProcess& window = *windows[std::size_t(i)];
        QVERIFY(window.waitForFinished((seconds + 60) * 1000));
        QVERIFY2(window.exitCode() == 0, window.readAllStandardError().constData());
        const QString problem =
            secondsProblem(dir.file(QString::number(i)) + QStringLiteral(".grf"), formats);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QFile data(dir.file(QString::number(i)) + QStringLiteral(".grf"));
        QVERIFY(data.open(QIODevice::ReadOnly));
        QVERIFY(data.readAll().count('\n') >= 3 * (seconds - 1));
    }
}

QTEST_MAIN(TestTimestamps)
#include "tst_Timestamps.moc"
