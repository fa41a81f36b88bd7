// The help program: one guide window however often it is started, and one that no other user
// can keep from showing.
#include "TempDir.h"
#include "WaitUntil.h"

#include <QProcess>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What another user leaves for the help program to find: a lock file that reads as held (its
// host is another, so its process cannot be looked up and the lock is never stale), and a socket
// of theirs that listens and prints what it is sent.
const char* const planter = R"py(
import os, socket, sys
folder, name = sys.argv[1], sys.argv[2]
os.makedirs(folder, mode=0o700, exist_ok=True)
with open(os.path.join(folder, name + ".lock"), "w") as lock:
    lock.write("%d\nvezha-help\nelsewhere\n" % os.getpid())
server = socket.socket(socket.AF_UNIX)
server.bind(os.path.join(folder, name))
server.listen()
print("ready", flush=True)
while True:
    other, _ = server.accept()
    print(other.recv(100).decode(), flush=True)
    other.close()
)py";

} // namespace

class TestHelpProgram : public QObject {
    Q_OBJECT
private slots:
    void aSecondStartHandsOverToTheFirst();
    void anotherUsersLockAndSocketDoNotKeepTheGuideAway_data();
    void anotherUsersLockAndSocketDoNotKeepTheGuideAway();
};

void TestHelpProgram::aSecondStartHandsOverToTheFirst() {
    // A temporary folder of its own, so that a help window the machine's user has open plays no
    // part.
    TempDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), home.path());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(VEZHA_HELP_PATH), {});
    QVERIFY2(first.waitForStarted(10000), qPrintable(first.errorString()));
    // Up and listening: its socket is made in its own folder of the temporary folder.
    const QString name = QStringLiteral("vezha-help-%1").arg(::geteuid());
    const QString socket = QDir(home.path()).filePath(name + u'/' + name);
    QVERIFY2(waitUntil([&] { return QFileInfo::exists(socket); }), qPrintable(socket));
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

// Where the other user plants, relative to a temporary folder that every user may write in
// (TMPDIR), and what the help program is told its runtime folder is ("" for none).
void TestHelpProgram::anotherUsersLockAndSocketDoNotKeepTheGuideAway_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("runtimeFolder");
    const QString uid = QString::number(::geteuid());
    QTest::newRow("where it used to look") << "."
                                           << "vezha-help-vezha-test-first"
                                           << "";
    QTest::newRow("its own folder, made first by another")
        << "vezha-help-" + uid << "vezha-help-" + uid << "";
    QTest::newRow("a runtime folder of another user") << "other-run"
                                                      << "vezha-help-" + uid << "other-run";
}

void TestHelpProgram::anotherUsersLockAndSocketDoNotKeepTheGuideAway() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, runtimeFolder);
    if (::geteuid() != 0)
        QSKIP("running a process as another user needs root");
    TempDir shared;
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);

    QProcess other;
    other.start(QStringLiteral("setpriv"),
                {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", "/usr/bin/python3",
                 "-c", planter, QDir(shared.path()).filePath(folder), name});
    if (!other.waitForStarted(10000) || !other.waitForReadyRead(10000))
        QSKIP(qPrintable("cannot plant as another user here: " +
                         QString::fromLocal8Bit(other.readAllStandardError())));
    const auto stopOther = qScopeGuard([&] {
        other.kill();
        other.waitForFinished(5000);
    });
    QVERIFY(other.readAllStandardOutput().startsWith("ready"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), shared.path());
    env.insert(QStringLiteral("USER"), QStringLiteral("vezha-test-first"));
    if (runtimeFolder.isEmpty())
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    else
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(shared.path()).filePath(runtimeFolder));
    QProcess help;
    help.setProcessEnvironment(env);
    help.start(QStringLiteral(VEZHA_HELP_PATH), {});
    QVERIFY2(help.waitForStarted(10000), qPrintable(help.errorString()));
    // A start that hands over ends within its two seconds of asking; the guide stays up.
    QVERIFY2(!help.waitForFinished(4000), help.readAllStandardError().constData());
    QCOMPARE(help.state(), QProcess::Running);
    QVERIFY(!other.readAllStandardOutput().contains("raise"));

    help.terminate();
    if (!help.waitForFinished(5000))
        help.kill();
}

QTEST_GUILESS_MAIN(TestHelpProgram)
#include "tst_HelpProgram.moc"
