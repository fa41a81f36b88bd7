// The help program: one guide window however often it is started.
#include "TempDir.h"

#include <QProcess>
#include <QtTest>

class TestHelpProgram : public QObject {
    Q_OBJECT
private slots:
    void aSecondStartHandsOverToTheFirst();
};

void TestHelpProgram::aSecondStartHandsOverToTheFirst() {
    // A user of its own, so that a help window the machine's user has open plays no part.
    TempDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("USER"), "vezha-test-" + QFileInfo(home.path()).fileName());
    env.insert(QStringLiteral("TMPDIR"), home.path());

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(VEZHA_HELP_PATH), {});
    QVERIFY2(first.waitForStarted(10000), qPrintable(first.errorString()));
    QTest::qWait(1000); // up and listening
    QCOMPARE(first.state(), QProcess::Running);

    for (int again = 0; again < 2; ++again) {
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(VEZHA_HELP_PATH), {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
    }
    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    if (!first.waitForFinished(5000))
        first.kill();
}

QTEST_GUILESS_MAIN(TestHelpProgram)
#include "tst_HelpProgram.moc"
