// The real program from end to end: the Вежа executable on a display server of its own, the
// simulated pyrometer on a pseudo-terminal standing in for COM1, a short session recorded into
// real files, and the program closed through its close question. The program is worked through
// its hidden "--automation" option (in vezha-dev), which presses the real buttons and answers the
// real dialogs.
#include "PyrometerSimulator.h"
#include "TempDir.h"

#include "Cp1251Codec.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

namespace {

// An X server for the program's windows. Xvfb picks a free display by itself and names it on the
// given descriptor once it accepts clients, so runs side by side cannot take the same one.
class VirtualDisplay {
public:
    // When Xvfb is missing, does not start, or never names a display, name_ stays empty; each test
    // then either falls back to offscreen or skips.
    VirtualDisplay() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        server_.setStandardErrorFile(QProcess::nullDevice());
        // With "-displayfd 1", Xvfb writes its display number to standard output, which server_
        // reads below. "-nolisten tcp" keeps the server off the network.
        server_.start(xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (!server_.waitForStarted(5000))
            return;
        QElapsedTimer waited;
        waited.start();
        // Polls in 500 ms steps for up to 15 s, stopping early if the server dies. Output "1\n"
        // gives the name ":1"; anything that does not parse as a number leaves the name empty.
        while (!server_.canReadLine() && server_.state() == QProcess::Running &&
               waited.elapsed() < 15000)
            server_.waitForReadyRead(500);
        bool ok = false;
        const int number = server_.readLine().trimmed().toInt(&ok);
        if (ok)
            name_ = QStringLiteral(":%1").arg(number);
    }
    // Terminate first and kill only if the server has not exited within 3 s, so no Xvfb outlives
    // the test.
    ~VirtualDisplay() {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        if (!server_.waitForFinished(3000)) {
            server_.kill();
            server_.waitForFinished(3000);
        }
    }
    QString name() const { return name_; } // e.g. ":1"; empty when no server could be started

private:
    QProcess server_;
    QString name_;
};

struct TextFile {
    QStringList lines;
    bool crlf = true; // every line, the last one too, ends in CR LF
};

// A file that cannot be opened gives an empty TextFile, whose crlf is still true, so the callers'
// line-count checks are what catch it.
TextFile readCp1251(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    TextFile result;
    // "a\r\nb\r\n" counts two LFs and two CR LFs, so it is true. "a\r\nb\n" has two LFs but one CR
    // LF, so it is false, as is any file whose last line lacks its terminator.
    result.crlf = bytes.endsWith("\r\n") && bytes.count('\n') == bytes.count("\r\n");
    const QString text = vezha::Cp1251Codec::decode(bytes);
    // Splitting on CR LF leaves an empty last element after the final terminator; the next lines
    // drop it so only real lines remain.
    result.lines = text.split(QStringLiteral("\r\n"));
    if (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast();
    return result;
}

// The titles of the windows the display shows, as the window system holds them (_NET_WM_NAME,
// which a window manager puts in the title bar), not as the program believes it set them.
QStringList platformTitles(const QString& display) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    // A UTF-8 locale for the tools matches the fromUtf8 decoding of their output, so Cyrillic
    // titles come back intact.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const auto run = [&](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        process.waitForFinished(5000);
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    QStringList titles;
    // The name pattern "." matches every visible window with a non-empty name. xdotool prints one
    // window id per line.
    const QString ids = run(xdotool, {"search", "--onlyvisible", "--name", "."});
    // The greedy capture runs from the quote after "= " to the quote ending the line, so quotes
    // inside a title survive. A window without _NET_WM_NAME gives no match and is left out.
    static const QRegularExpression quoted(QStringLiteral("= \"(.*)\"$"));
    for (const QString& id : ids.split(u'\n', Qt::SkipEmptyParts)) {
        const QString property = run(xprop, {"-id", id.trimmed(), "_NET_WM_NAME"}).trimmed();
        if (const auto match = quoted.match(property); match.hasMatch())
            titles << match.captured(1);
    }
    return titles;
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void recordsSessionFromSimulatedPyrometerAndClosesOnYes();
    void windowTitlesAreExactlyTheirCaptions();
    void aBadDataFileIsReportedWithItsLine();
    void helpAndVersionAnswerWithoutADisplay_data();
    void helpAndVersionAnswerWithoutADisplay();
    void qtsOwnOptionsAreTakenByQt_data();
    void qtsOwnOptionsAreTakenByQt();

private:
    // Lives for the whole test case, so every program started here shares the same empty settings
    // folder.
    TempDir settings_;
};

// The program keeps the person's alarm settings between runs; the programs started here get a
// settings folder of their own, so that what a developer stored cannot change what they do.
void TestEndToEnd::initTestCase() {
    // Set in this process, so the systemEnvironment() copies made later for each started program
    // carry it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_.path()));
}

void TestEndToEnd::recordsSessionFromSimulatedPyrometerAndClosesOnYes() {
    // The simulator reports 1000 on every reading, which is why the display, log and data checks
    // below all expect exactly 1000.
    PyrometerSimulator pyrometer(QStringLiteral(VEZHA_SIM_PATH), {"--value", "1000"});
    QVERIFY2(pyrometer.isRunning(), qPrintable(pyrometer.errorText()));

    VirtualDisplay display;
    TempDir dir;
    // A base name with Cyrillic letters and a space checks that such paths reach the files
    // unchanged.
    const QString base = dir.file(QStringLiteral("Плавка 1"));
    const QString scriptPath = dir.file(QStringLiteral("script.txt"));
    {
        QFile script(scriptPath);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script answers the save dialog with the base path, waits up to 10 s for Edit1 to
        // show 1000, lets 3.5 s of samples accumulate, then answers yes to the close question
        // before BitBtn1 is clicked.
        script.write(QStringLiteral("save-answer %1\n"
                                    "click BitBtn4\n"
                                    "wait-text Edit1 1000 10000\n"
                                    "wait 3500\n"
                                    "click BitBtn2\n"
                                    "answer yes\n"
                                    "click BitBtn1\n")
                         .arg(base)
                         .toUtf8());
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the program's COM1 at the simulator's pseudo-terminal.
    env.insert(QStringLiteral("VEZHA_COM1"), pyrometer.devicePath());
    // Dates and times as a Ukrainian user sees them, whatever the machine is set to.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("uk_UA.UTF-8"));
    if (!display.name().isEmpty()) {
        env.insert(QStringLiteral("DISPLAY"), display.name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // With xcb named and no Wayland display left, the program can only come up on the virtual
        // X server.
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    } else {
        qWarning("Xvfb is not available: running the program offscreen instead of on a display");
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    const QLocale ukrainian(QLocale::Ukrainian, QLocale::Ukraine);
    // Taking the date both before and after the run lets a session that crosses midnight pass with
    // either date.
    const QString dateBefore = ukrainian.toString(QDate::currentDate(), QLocale::ShortFormat);
    QProcess vezha;
    vezha.setProcessEnvironment(env);
    vezha.setWorkingDirectory(dir.path());
    vezha.start(QStringLiteral(VEZHA_DEV_EXE_PATH), {"--automation", scriptPath});
    QVERIFY2(vezha.waitForStarted(10000), qPrintable(vezha.errorString()));
    // On a timeout the program is killed, but the verdict waits until its standard error has been
    // read, so a hang is reported with whatever it printed.
    const bool finished = vezha.waitForFinished(60000);
    if (!finished) {
        vezha.kill();
        vezha.waitForFinished(5000);
    }
    const QString dateAfter = ukrainian.toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString output = QString::fromUtf8(vezha.readAllStandardError());
    QVERIFY2(finished, qPrintable("the program did not end:\n" + output));
    QCOMPARE(vezha.exitStatus(), QProcess::NormalExit);
    QVERIFY2(vezha.exitCode() == 0,
             qPrintable(QStringLiteral("exit code %1:\n%2").arg(vezha.exitCode()).arg(output)));

    // The real dialogs were asked: the save dialog with the proposed name, the close question.
    const QString proposed = QStringLiteral("Дані %1\" -> ").arg(dateBefore);
    const QString proposedLater = QStringLiteral("Дані %1\" -> ").arg(dateAfter);
    QVERIFY2(output.contains(proposed) || output.contains(proposedLater), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("\"Підтвердіть закриття\": \"Ви дійсно хочете "
                                            "закрити програму?\" -> yes")),
             qPrintable(output));

    // A sample row as the log writes it, e.g. "12:30:05   -   1000": time, three spaces, dash,
    // three spaces, value.
    const QRegularExpression sampleLine(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d   -   1000$"));
    const QRegularExpression timeText(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));

    const TextFile log = readCp1251(base + ".txt");
    // Three header lines plus at least two samples from the 3.5 s wait.
    QVERIFY2(log.lines.size() >= 3 + 2, qPrintable(log.lines.join('\n')));
    QVERIFY(log.crlf);
    QVERIFY2(log.lines[0] == "----- " + dateBefore + " -----" ||
                 log.lines[0] == "----- " + dateAfter + " -----",
             qPrintable(log.lines[0]));
    QCOMPARE(log.lines[1], QStringLiteral("  Час          Темп"));
    QCOMPARE(log.lines[2], QStringLiteral(" виміру         C"));
    const QStringList samples = log.lines.mid(3);
    for (const QString& line : samples)
        QVERIFY2(sampleLine.match(line).hasMatch(), qPrintable(line));

    const TextFile data = readCp1251(base + ".grf");
    QVERIFY(data.crlf);
    // The .grf file holds three lines per sample (date, time, value), so its size must be exactly
    // three times the log's sample count.
    QCOMPARE(data.lines.size(), 3 * samples.size());
    for (qsizetype i = 0; i < data.lines.size(); i += 3) {
        QVERIFY2(data.lines[i] == dateBefore || data.lines[i] == dateAfter,
                 qPrintable(data.lines[i]));
        QVERIFY2(timeText.match(data.lines[i + 1]).hasMatch(), qPrintable(data.lines[i + 1]));
        QCOMPARE(data.lines[i + 2], QStringLiteral("1000"));
    }
}

void TestEndToEnd::windowTitlesAreExactlyTheirCaptions() {
    VirtualDisplay display;
    // All three tools are needed: Xvfb for a display, and xdotool and xprop to read titles from
    // it.
    if (display.name().isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty() ||
        QStandardPaths::findExecutable("xprop").isEmpty())
        QSKIP("needs Xvfb, xdotool and xprop");
    TempDir dir;
    const QString scriptPath = dir.file(QStringLiteral("script.txt"));
    {
        QFile script(scriptPath);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Every window up at once, then the close question left open for a while.
        script.write("menu N8\nmenu N7\nmenu N6\nwait 1500\nanswer yes 3000\nclick BitBtn1\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("uk_UA.UTF-8"));
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess vezha;
    vezha.setProcessEnvironment(env);
    vezha.setWorkingDirectory(dir.path());
    // Taken before the start, since one expected title is today's date in the Ukrainian short
    // format.
    const QString today = QLocale(QLocale::Ukrainian, QLocale::Ukraine)
                              .toString(QDate::currentDate(), QLocale::ShortFormat);
    vezha.start(QStringLiteral(VEZHA_DEV_EXE_PATH), {"--automation", scriptPath});
    QVERIFY2(vezha.waitForStarted(10000), qPrintable(vezha.errorString()));

    QSet<QString> seen;
    QElapsedTimer waited;
    waited.start();
    // Titles are sampled every 300 ms while the program runs, for at most 30 s; the set keeps each
    // title once, however many polls saw it.
    while (!vezha.waitForFinished(300) && waited.elapsed() < 30000)
        for (const QString& title : platformTitles(display.name()))
            seen.insert(title);
    if (vezha.state() != QProcess::NotRunning) {
        vezha.kill();
        vezha.waitForFinished(5000);
    }
    QVERIFY2(vezha.exitCode() == 0, vezha.readAllStandardError().constData());

    // Checked both ways: every expected title must be seen, and every seen title must be expected,
    // so any extra window or changed caption fails. The double space in the first title is part of
    // it.
    const QStringList expected{QStringLiteral("Вежа  v2.1"), QStringLiteral("Про програму..."),
                               QStringLiteral("Інформація про нас..."),
                               QStringLiteral("Підтвердіть закриття"), today};
    const QString all = QStringList(seen.values()).join(QStringLiteral(" | "));
    for (const QString& title : expected)
        QVERIFY2(seen.contains(title), qPrintable(title + " not among: " + all));
    for (const QString& title : seen)
        QVERIFY2(expected.contains(title), qPrintable("unexpected title: " + title));
}

void TestEndToEnd::aBadDataFileIsReportedWithItsLine() {
    VirtualDisplay display;
    TempDir dir;
    const QString bad = dir.file(QStringLiteral("зіпсований.grf"));
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("15.12.2026\r\nten o'clock\r\n1000\r\n");
    }
    const QString scriptPath = dir.file(QStringLiteral("script.txt"));
    {
        QFile script(scriptPath);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The open dialog is answered with the bad file, the error box is dismissed with ok, and
        // then the program is closed through its close question.
        script.write(QStringLiteral("open-answer %1\nclick BitBtn5\nanswer ok 500\nwait 1500\n"
                                    "answer yes\nclick BitBtn1\n")
                         .arg(bad)
                         .toUtf8());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("uk_UA.UTF-8"));
    if (!display.name().isEmpty()) {
        env.insert(QStringLiteral("DISPLAY"), display.name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QProcess vezha;
    vezha.setProcessEnvironment(env);
    vezha.setWorkingDirectory(dir.path());
    vezha.start(QStringLiteral(VEZHA_DEV_EXE_PATH), {"--automation", scriptPath});
    QVERIFY(vezha.waitForFinished(30000));
    const QString output = QString::fromUtf8(vezha.readAllStandardError());
    QVERIFY2(vezha.exitCode() == 0, qPrintable(output));
    // The box says which file and which line, in its own text.
    QVERIFY2(output.contains(QStringLiteral("box \"Вежа\": \"Не вдалося прочитати файл даних «%1»\n"
                                            "Рядок 2: ")
                                 .arg(QDir::toNativeSeparators(bad))),
             qPrintable(output));
}

void TestEndToEnd::helpAndVersionAnswerWithoutADisplay_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("shown");
    // Help must mention both options and the VEZHA_COMn variable; version must print the version
    // number.
    QTest::newRow("help") << "--help" << QStringList{"--help", "--version", "VEZHA_COMn"};
    QTest::newRow("version") << "--version" << QStringList{"2.1.0"};
}

void TestEndToEnd::helpAndVersionAnswerWithoutADisplay() {
    QFETCH(QString, option);
    QFETCH(QStringList, shown);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With every display variable removed, these options must answer and exit 0 without bringing
    // up a GUI platform.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess vezha;
    vezha.setProcessEnvironment(env);
    vezha.start(QStringLiteral(VEZHA_EXE_PATH), {option});
    QVERIFY(vezha.waitForFinished(10000));
    QCOMPARE(vezha.exitStatus(), QProcess::NormalExit);
    QCOMPARE(vezha.exitCode(), 0);
    const QString output = QString::fromUtf8(vezha.readAllStandardOutput());
    for (const QString& text : shown)
        QVERIFY2(output.contains(text), qPrintable(output));
    // The executable without the automation option must not mention it in its output.
    QVERIFY2(!output.contains(QStringLiteral("automation")), "a test's option is listed");
}

void TestEndToEnd::qtsOwnOptionsAreTakenByQt_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
    // Qt's options mixed among the program's own, in the -name=value, -name and --name value
    // forms, must not be taken as unknown program options.
    QTest::newRow("among ours, with values after = and without") << QStringList{
        "--high", "1500", "-style=fusion", "--platform", "offscreen", "-reverse", "--low", "600"};
}

// Without a display, the window can only come up on the platform the command line names: the
// program runs with Qt's offscreen plugin loaded instead of ending on an unknown option.
void TestEndToEnd::qtsOwnOptionsAreTakenByQt() {
    QFETCH(QStringList, arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess vezha;
    vezha.setProcessEnvironment(env);
    vezha.start(QStringLiteral(VEZHA_EXE_PATH), arguments);
    QVERIFY(vezha.waitForStarted());
    const auto platformLoaded = [&vezha] {
        // /proc/PID/maps lists the libraries mapped into the process, so the offscreen plugin's
        // library showing up there proves the platform loaded. This works only on Linux.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(vezha.processId()));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libqoffscreen");
    };
    // Stops waiting as soon as the program exits or the plugin is loaded. The next check then
    // rejects the exit case, reporting the program's standard error.
    QTRY_VERIFY_WITH_TIMEOUT(vezha.state() != QProcess::Running || platformLoaded(), 30'000);
    QVERIFY2(vezha.state() == QProcess::Running,
             qPrintable(QString::fromLocal8Bit(vezha.readAllStandardError())));
    // A program that came up keeps running, so the test ends it.
    vezha.kill();
    QVERIFY(vezha.waitForFinished());
}

// The test process itself needs no display; only the programs it starts do.
QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
