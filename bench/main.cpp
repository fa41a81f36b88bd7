// Вежа's benchmark: opening, drawing, statistics, readout, CSV export, recording and saving with a
// million records, opening and drawing ten million, the memory a long session takes a reading, and
// the CPU that reading the pyrometer takes. Run as `vezha-bench` it makes its
// input in a temporary folder, runs each measurement and prints one figure a line ("name: value
// unit"). The measurements whose memory or CPU must start from a fresh process run in a child:
// `vezha-bench MODE ARGS...`.

#include "ContinueSession.h"
#include "DataFiles.h"
#include "Following.h"
#include "MqttCatchUp.h"
#include "ProcessStats.h"
#include "Windows.h"

#include "ChartReadout.h"
#include "DateSeparatorRule.h"
#include "DateTimeNumber.h"
#include "DisplayList.h"
#include "DurableSync.h"
#include "GraphSeries.h"
#include "Note.h"
#include "NoteLines.h"
#include "RecordingSession.h"
#include "ReferenceCurve.h"
#include "SeriesChart.h"
#include "StatisticsLine.h"
#include "TextFormats.h"
#include "Unit1.h"
#include "Unit6.h"
#include "WindowApplication.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kMillion = 1'000'000;
constexpr int kTenMillion = 10'000'000;
constexpr int kSessionSteps = 100'000;
constexpr int kThousand = 1'000;
constexpr int kRecordSteps = 200;
constexpr int kReplots = 9;
const int kReadingSeconds = qEnvironmentVariableIntValue("VEZHA_BENCH_READING_S") > 0
                                ? qEnvironmentVariableIntValue("VEZHA_BENCH_READING_S")
                                : 30;

void figure(const char* name, double value, const char* unit) {
    std::printf("%s: %.4g %s\n", name, value, unit);
    std::fflush(stdout);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The open button with the prompts answering `fileName`, until the list and the graph hold
// every record and the windows have taken the news. Seconds.
double openFile(Windows& w, const QString& fileName, int records) {
    w.answerOpen(fileName);
    auto* model = w.form1->Memo3->model();
    QElapsedTimer timer;
    timer.start();
    w.form1->BitBtn5->click();
    // A large file is read on other threads while the windows go on; then the list has three
    // heading lines, a header a day after the first and the end line.
    // Waiting as the program's own event loop waits: the threads reading the file have the
    // processor to themselves.
    while (w.app->session().isOpening())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    while (w.app->graph().count() < records || model->rowCount() < w.app->display().count())
        settle();
    settle(); // what the windows left for the event loop: scrolling, the queued redraw
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (w.errors() > 0 || w.app->display().count() < records + 4)
        std::fprintf(stderr, "opening %s went wrong\n", qPrintable(fileName));
    return seconds;
}

// The least any reading of the file costs: its bytes and the line ends found in them.
double floorOf(const QString& fileName, qsizetype* lines) {
    QElapsedTimer timer;
    timer.start();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    qsizetype count = 0;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))))) {
        ++count;
        ++p;
    }
    *lines = count;
    return timer.nsecsElapsed() / 1e9;
}

// The median time of a full redraw of the chart as it stands. Milliseconds.
double replotMs(SeriesChart* chart) {
    std::vector<double> replots;
    for (int i = 0; i < kReplots; ++i) {
        QElapsedTimer timer;
        timer.start();
        chart->replot(QCustomPlot::rpImmediateRefresh);
        replots.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(replots);
}

// Esc during the open of the ten-million-record file, once it is a fifth of the way in, five
// times: how long the window's handler of the key takes (the median; the reading threads are told
// to stop and not waited for), and how long after the key those threads had all ended. The
// windows keep what they showed before each open.
void cancelTenMillion(Windows& w, const QString& dataFile) {
    QShortcut* escape = nullptr;
    for (QShortcut* shortcut : w.form1->findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(Qt::Key_Escape))
            escape = shortcut;
    if (!escape) {
        std::fprintf(stderr, "the main window has no Esc\n");
        return;
    }
    vezha::RecordingSession& session = w.app->session();
    int percent = 0;
    const auto progress = QObject::connect(&session, &vezha::RecordingSession::openingProgress,
                                           [&percent](int p) { percent = p; });
    std::vector<double> handled;
    std::vector<double> ended;
    for (int i = 0; i < 5; ++i) {
        percent = 0;
        w.answerOpen(dataFile);
        w.form1->BitBtn5->click();
        while (session.isOpening() && percent < 20)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!session.isOpening()) {
            std::fprintf(stderr, "the open ended before Esc\n");
            break;
        }
        QElapsedTimer timer;
        timer.start();
        emit escape->activated(); // what the key runs
        handled.push_back(timer.nsecsElapsed() / 1e6);
        if (session.isOpening())
            std::fprintf(stderr, "Esc did not stop the open\n");
        while (!session.openingsEnded()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        ended.push_back(timer.nsecsElapsed() / 1e6);
        settle();
    }
    QObject::disconnect(progress);
    figure("open_10m_cancel_ms", median(handled), "ms");
    figure("open_10m_cancel_end_ms", median(ended), "ms");
}

// Child: open the ten-million-record file into the shown windows and redraw it, in the default
// view and zoomed in on a tenth of it; then Esc during its open again.
int openTenMillionMode(const QString& dataFile) {
    Windows w;
    w.show();
    const double open = openFile(w, dataFile, kTenMillion);
    figure("open_10m_s", open, "s");
    figure("open_10m_peak_mb", ProcessStats::peakResidentMb(), "MB");
    SeriesChart* chart = w.form6->Chart1;
    figure("replot_10m_ms", replotMs(chart), "ms");
    const QCPRange whole = chart->xAxis->range();
    // A thousand notes spread over the four months, each a line with its label.
    std::vector<vezha::Note> notes;
    {
        const vezha::GraphSeries& series = w.app->graph();
        const QDateTime first = vezha::DateTimeNumber::toDateTime(series.x(0));
        const qint64 span =
            first.secsTo(vezha::DateTimeNumber::toDateTime(series.x(series.count() - 1)));
        for (int i = 0; i < kThousand; ++i)
            notes.push_back({first.addSecs(span * i / kThousand),
                             QStringLiteral("примітка %1: двері відчинено").arg(i)});
        w.form6->noteLines()->show(notes);
        figure("replot_10m_1k_notes_ms", replotMs(chart), "ms");
        w.form6->noteLines()->show({});
    }
    const double ratio = whole.upper / whole.lower;
    chart->setView(
        QCPRange(whole.lower * std::pow(ratio, 0.45), whole.lower * std::pow(ratio, 0.55)),
        chart->yAxis->range());
    figure("replot_10m_zoomed_ms", replotMs(chart), "ms");

    // The same file again as the reference run behind the readings ("Порівняти з..."): ten
    // million readings on each curve, in the default view, with the thousand notes.
    chart->showDefaultView();
    w.form6->noteLines()->show(notes);
    w.form6->compareWithFile(dataFile);
    while (!w.form6->referenceCurve()->run() && w.errors() == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();
    if (!w.form6->referenceCurve()->origin() || w.errors() > 0)
        std::fprintf(stderr, "the reference run did not open\n");
    figure("replot_10m_reference_ms", replotMs(chart), "ms");

    cancelTenMillion(w, dataFile);
    return 0;
}

// A session under `base` with the longest record interval, so that no timed reading gets in the
// way; returns once the first frames are in (only fresh values are recorded).
void startSession(Windows& w, const QString& base) {
    w.form1->TrackBar1->setValue(3000);
    w.answerSave(base);
    w.form1->BitBtn4->click();
    QElapsedTimer reading;
    reading.start();
    while (w.form1->Edit1->text() != QStringLiteral("1000") && reading.elapsed() < 5000)
        settle();
}

// Child: a session recording 100,000 readings into files in `folder`, the windows shown; how much
// the process grows a reading, after the first thousand have settled what is made once.
int sessionMode(const QString& folder) {
    Windows w;
    w.show();
    startSession(w, folder + QStringLiteral("/long"));
    constexpr int kWarmUp = 1000;
    double before = 0;
    for (int i = 0; i < kWarmUp + kSessionSteps; ++i) {
        if (i == kWarmUp) {
            settle();
            before = ProcessStats::residentBytes();
        }
        w.app->session().recordSample();
        if (i % 1000 == 999)
            settle(); // the windows take the news as they would between timed readings
    }
    settle();
    const double after = ProcessStats::residentBytes();
    if (w.app->graph().count() != kWarmUp + kSessionSteps || w.errors() > 0)
        std::fprintf(stderr, "the long session went wrong\n");
    figure("session_bytes_per_reading", (after - before) / kSessionSteps, "B");
    return 0;
}

// Child: open the million-record file into the shown windows, then redraw and save it.
int openMode(const QString& dataFile, const QString& folder) {
    Windows w;
    w.show();
    const double open = openFile(w, dataFile, kMillion);
    const double peak = ProcessStats::peakResidentMb();
    figure("open_1m_s", open, "s");
    figure("open_1m_peak_mb", peak, "MB");

    SeriesChart* chart = w.form6->Chart1;
    figure("replot_1m_ms", replotMs(chart), "ms");

    // The statistics line for a changed view: the whole file, then views of most of it (a
    // million points at worst, never fewer than about 800,000).
    StatisticsLine* stats = w.form6->Label_stats;
    const QCPRange whole = chart->xAxis->range();
    std::vector<double> statistics;
    for (int i = 0; i < kReplots; ++i) {
        if (i > 0) {
            const double ratio = whole.upper / whole.lower;
            chart->setView(QCPRange(whole.lower * std::pow(ratio, 0.01 * i),
                                    whole.lower * std::pow(ratio, 1 - 0.01 * i)),
                           chart->yAxis->range());
        }
        QElapsedTimer timer;
        timer.start();
        stats->refresh();
        statistics.push_back(timer.nsecsElapsed() / 1e6);
        if (stats->statistics().count < kMillion * 8 / 10)
            std::fprintf(stderr, "the statistics counted %lld readings\n",
                         static_cast<long long>(stats->statistics().count));
    }
    figure("stats_1m_ms", median(statistics), "ms");

    // The readout: the nearest point to the pointer where the points crowd most.
    ChartReadout* readout = w.form6->readout();
    std::vector<double> readouts;
    const QRect plot = chart->axisRect()->rect();
    for (int i = 0; i < kReplots; ++i) {
        const QPoint pointer(plot.left() + plot.width() * (i + 1) / (kReplots + 1),
                             plot.center().y());
        QElapsedTimer timer;
        timer.start();
        readout->showAt(pointer);
        readouts.push_back(timer.nsecsElapsed() / 1e3);
    }
    if (!readout->isShown())
        std::fprintf(stderr, "the readout showed nothing\n");
    readout->hide();
    figure("readout_1m_us", median(readouts), "us");

    // Every point to CSV (the default view), written to the disk.
    chart->showDefaultView();
    const QString csv = folder + QStringLiteral("/million.csv");
    QElapsedTimer exportTimer;
    exportTimer.start();
    const bool exported = w.form6->exportCsvTo(csv);
    figure("export_csv_1m_s", exportTimer.nsecsElapsed() / 1e9, "s");
    if (!exported || QFileInfo(csv).size() < qint64(kMillion) * 20)
        std::fprintf(stderr, "the CSV export went wrong\n");

    const QString saved = folder + QStringLiteral("/saved");
    w.answerSave(saved);
    QElapsedTimer timer;
    timer.start();
    w.app->session().saveAs(); // what "Зберегти як..." runs
    figure("save_as_1m_s", timer.nsecsElapsed() / 1e9, "s");
    if (!QFile::exists(saved + QStringLiteral(" .txt")))
        std::fprintf(stderr, "save-as wrote nothing\n");

    qsizetype lines = 0;
    std::vector<double> floors;
    for (int i = 0; i < 3; ++i)
        floors.push_back(floorOf(dataFile, &lines));
    if (lines != 3 * qsizetype(kMillion))
        std::fprintf(stderr, "the floor counted %lld lines\n", static_cast<long long>(lines));
    figure("floor_1m_s", median(floors), "s");
    return 0;
}

// Child: a running session over an opened file of `records` records; the time of one record
// step, the handler alone (the redraw it asks for comes later, from the event loop).
int recordMode(const QString& dataFile, int records, const QString& folder, const char* name) {
    Windows w;
    w.show();
    openFile(w, dataFile, records);
    startSession(w, folder + QStringLiteral("/session"));
    std::vector<double> steps;
    for (int i = 0; i < kRecordSteps; ++i) {
        QElapsedTimer timer;
        timer.start();
        w.app->session().recordSample(); // what the record timer runs
        steps.push_back(timer.nsecsElapsed() / 1e3);
        settle();
    }
    if (w.app->graph().count() != records + kRecordSteps || w.errors() > 0)
        std::fprintf(stderr, "recording went wrong\n");
    figure(name, median(steps), "us");
    return 0;
}

// The simulated pyrometer sending 1000 on a pseudo-terminal of its own; that terminal's path, or
// nothing when it did not start.
QString startSimulator(QProcess& sim) {
    sim.start(QStringLiteral(VEZHA_SIM_PATH),
              {QStringLiteral("--pty"), QStringLiteral("--value"), QStringLiteral("1000")});
    if (!sim.waitForStarted() || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "the simulator did not start\n");
        return {};
    }
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

// Child: Вежа reading the simulated pyrometer on COM1, as after a press of the data button with
// the longest record interval, for kReadingSeconds after its first second (when it says "reading
// started" on its output); its own CPU time over them as a share of one core. The simulator on
// `pty` is the parent's, as the recorder's is: one of this process's own would add its pipes and
// its end to every wait of the event loop measured here. Without `pty` (profiling this child
// alone) it starts one itself.
int readingMode(QString pty) {
    QProcess sim;
    if (pty.isEmpty())
        pty = startSimulator(sim);
    if (pty.isEmpty())
        return 1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VEZHA_COM1"), pty);

    QTemporaryDir folder;
    Windows w(Windows::Port::Real, env);
    w.form1->show();
    w.answerSave(folder.filePath(QStringLiteral("reading")));
    w.form1->TrackBar1->setValue(3000);
    w.form1->BitBtn4->click();

    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit); // the first opens and frames
    loop.exec();
    std::printf("reading started\n");
    std::fflush(stdout);
    const double before = ProcessStats::cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(kReadingSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = ProcessStats::cpuSeconds() - before;
    const double seconds = wall.nsecsElapsed() / 1e9;
    const bool wrong = w.form1->Edit1->text() != QStringLiteral("1000") || w.errors() > 0;
    if (wrong)
        std::fprintf(stderr, "reading went wrong: the box shows «%s»\n",
                     qPrintable(w.form1->Edit1->text()));
    figure("reading_cpu_pct", 100.0 * cpu / seconds, "%");
    if (sim.state() != QProcess::NotRunning) {
        sim.terminate();
        sim.waitForFinished(3000);
    }
    return wrong ? 1 : 0;
}

// The share of one core that each of `pids` takes in each of `intervals` intervals of
// `length`: all of them measured over the same intervals, so that whatever else the machine
// does weighs on each alike. One row an interval, one column a process.
std::vector<std::vector<double>> cpuShares(const std::vector<qint64>& pids, int intervals,
                                           std::chrono::milliseconds length) {
    const auto now = [&] {
        std::vector<double> cpu;
        for (const qint64 pid : pids)
            cpu.push_back(ProcessStats::runSecondsOf(pid));
        return cpu;
    };
    std::vector<std::vector<double>> shares;
    QElapsedTimer wall;
    wall.start();
    std::vector<double> before = now();
    qint64 from = wall.nsecsElapsed();
    for (int i = 0; i < intervals; ++i) {
        QEventLoop loop;
        QTimer::singleShot(length, &loop, &QEventLoop::quit);
        loop.exec();
        const std::vector<double> after = now();
        const qint64 to = wall.nsecsElapsed();
        std::vector<double> row;
        for (std::size_t p = 0; p < pids.size(); ++p)
            row.push_back(100.0 * (after[p] - before[p]) / ((to - from) / 1e9));
        shares.push_back(row);
        before = after;
        from = to;
    }
    return shares;
}

// Of `shares`, the median of column `a`, or of `a` less `b` interval by interval; the values it
// is taken from go to the error output as `name`, for a look at their spread.
double medianOf(const char* name, const std::vector<std::vector<double>>& shares, std::size_t a,
                std::optional<std::size_t> b = std::nullopt) {
    std::vector<double> values;
    for (const auto& row : shares)
        values.push_back(row[a] - (b ? row[*b] : 0.0));
    std::sort(values.begin(), values.end());
    std::fprintf(stderr, "%s by interval, sorted:", name);
    for (const double value : values)
        std::fprintf(stderr, " %.3f", value);
    std::fprintf(stderr, "\n");
    return median(values);
}

constexpr int kShareIntervals = 12;
constexpr std::chrono::milliseconds kShareInterval{5000};

// vezha-record on a simulator of its own, recording every second into `base` (with `extra`
// arguments); nullptr when it did not start.
std::unique_ptr<QProcess> startRecorder(const QString& pty, const QString& base,
                                        const QStringList& extra = {}) {
    auto recorder = std::make_unique<QProcess>();
    recorder->start(
        QStringLiteral(VEZHA_RECORD_PATH),
        QStringList{QStringLiteral("--device"), pty, QStringLiteral("--overwrite"), base} + extra);
    if (!recorder->waitForStarted())
        return nullptr;
    return recorder;
}

// Whether a recorder started by startRecorder ended well, once told to end; `said` must be in
// what it wrote.
bool recorderEnded(QProcess& recorder, const QString& said = {}) {
    recorder.terminate();
    recorder.waitForFinished(10'000);
    const QString out = QString::fromLocal8Bit(recorder.readAllStandardOutput());
    if (recorder.exitCode() != 0 || !out.contains(said)) {
        std::fprintf(stderr, "the recorder went wrong: %s\n", qPrintable(out));
        return false;
    }
    return true;
}

// The window (the `reading` child) and vezha-record reading at the same time, each its own
// simulated pyrometer sending 1000, the recorder recording every second: their CPU time as a
// share of one core over the same twelve intervals of 5 s, read from outside alike for both
// (schedstat, in nanoseconds), after each has had its first second. reading_cpu_pct and
// record_reading_cpu_pct are the medians of each; reading_extra_cpu_pct the median of the
// window's share less the recorder's, interval by interval.
int readingPairMode() {
    QProcess windowSim;
    QProcess recorderSim;
    const QString windowPty = startSimulator(windowSim);
    const QString recorderPty = startSimulator(recorderSim);
    if (windowPty.isEmpty() || recorderPty.isEmpty())
        return 1;
    QTemporaryDir folder;
    const auto recorder = startRecorder(recorderPty, folder.filePath(QStringLiteral("recorded")));
    QElapsedTimer sinceRecorder;
    sinceRecorder.start();

    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const auto measured = kShareIntervals * kShareInterval;
    env.insert(QStringLiteral("VEZHA_BENCH_READING_S"),
               QString::number(std::chrono::ceil<std::chrono::seconds>(measured).count() + 3));
    window.setProcessEnvironment(env);
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.start(QCoreApplication::applicationFilePath(), {QStringLiteral("reading"), windowPty});
    bool started = false;
    while (!started && window.waitForReadyRead(30'000))
        started = window.readAll().contains("reading started");
    if (!recorder || !started) {
        std::fprintf(stderr, "the window or the recorder did not start reading\n");
        return 1;
    }
    while (sinceRecorder.elapsed() < 1000) // the recorder's first second, as the window's
        QThread::msleep(10);

    const auto shares =
        cpuShares({window.processId(), recorder->processId()}, kShareIntervals, kShareInterval);
    bool ok = window.waitForFinished(30'000) && window.exitCode() == 0;
    if (!ok)
        std::fprintf(stderr, "the window's reading went wrong\n");
    ok = recorderEnded(*recorder) && ok;
    figure("reading_cpu_pct", medianOf("reading_cpu_pct", shares, 0), "%");
    figure("record_reading_cpu_pct", medianOf("record_reading_cpu_pct", shares, 1), "%");
    figure("reading_extra_cpu_pct", medianOf("reading_extra_cpu_pct", shares, 0, 1), "points");
    windowSim.terminate();
    recorderSim.terminate();
    windowSim.waitForFinished(3000);
    recorderSim.waitForFinished(3000);
    return ok ? 0 : 1;
}

// vezha-record publishing each reading, the current value and the state to a Mosquitto on
// 127.0.0.1, and beside it one recording alone, measured over the same intervals as
// readingPairMode measures: mqtt_reading_cpu_pct, and the median of its share less the other's
// (mqtt_extra_cpu_pct), what publishing costs.
int recorderReadingMode() {
    const QString mosquitto = QStringLiteral("/usr/sbin/mosquitto");
    if (!QFileInfo(mosquitto).isExecutable()) {
        std::fprintf(stderr, "mosquitto is not installed: no mqtt_reading_cpu_pct\n");
        return 0;
    }
    QProcess publishingSim;
    QProcess aloneSim;
    const QString publishingPty = startSimulator(publishingSim);
    const QString alonePty = startSimulator(aloneSim);
    if (publishingPty.isEmpty() || alonePty.isEmpty())
        return 1;
    QTemporaryDir folder;
    QProcess broker;
    const int port = 18000 + int(QCoreApplication::applicationPid() % 20000);
    QFile config(folder.filePath(QStringLiteral("mosquitto.conf")));
    if (config.open(QIODevice::WriteOnly))
        config.write(
            QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\n").arg(port).toUtf8());
    config.close();
    broker.start(mosquitto, {QStringLiteral("-c"), config.fileName()});
    broker.waitForStarted();
    QThread::msleep(300); // the broker's listener

    const auto publishing = startRecorder(
        publishingPty, folder.filePath(QStringLiteral("mqtt")),
        {QStringLiteral("--mqtt"), QStringLiteral("mqtt://127.0.0.1:%1/bench/furnace").arg(port)});
    const auto alone = startRecorder(alonePty, folder.filePath(QStringLiteral("alone")));
    if (!publishing || !alone)
        return 1;
    {
        QEventLoop loop; // the first opens, frames and the broker's connection
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const auto shares = cpuShares({publishing->processId(), alone->processId()},
                                  kShareIntervals / 2, kShareInterval);
    bool ok = recorderEnded(*publishing, QStringLiteral("MQTT: з'єднано"));
    ok = recorderEnded(*alone) && ok;
    figure("mqtt_reading_cpu_pct", medianOf("mqtt_reading_cpu_pct", shares, 0), "%");
    figure("mqtt_extra_cpu_pct", medianOf("mqtt_extra_cpu_pct", shares, 0, 1), "points");
    broker.terminate();
    broker.waitForFinished(3000);
    for (QProcess* sim : {&publishingSim, &aloneSim}) {
        sim->terminate();
        sim->waitForFinished(3000);
    }
    return ok ? 0 : 1;
}

double gnuplotSeconds(const QString& xyFile, const QString& png) {
    const QString script =
        QStringLiteral("set terminal png size 624,392; set output '%1'; set logscale x; "
                       "unset key; plot '%2' using 1:2 with lines lc rgb 'red'")
            .arg(png, xyFile);
    QProcess gnuplot;
    QElapsedTimer timer;
    timer.start();
    gnuplot.start(QStringLiteral("gnuplot"), {QStringLiteral("-e"), script});
    if (!gnuplot.waitForFinished(-1) || gnuplot.exitCode() != 0) {
        std::fprintf(stderr, "gnuplot failed: %s\n", gnuplot.readAllStandardError().constData());
        return 0;
    }
    return timer.nsecsElapsed() / 1e9;
}

std::optional<double> valueOf(const QByteArray& output, const char* name) {
    for (const QByteArray& line : output.split('\n')) {
        const QByteArray prefix = QByteArray(name) + ": ";
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).split(' ').front().toDouble();
    }
    return std::nullopt;
}

// The input: million.grf, thousand.grf and million.xy in `folder`.
// Four months at one reading a second, written by the program's own writer.
bool makeTenMillion(const QString& fileName) {
    vezha::DateSeparatorRule rule;
    const vezha::TextFormats formats(benchLocale(), rule);
    if (!DataFiles::writeDataFile(fileName, kTenMillion, formats))
        return false;
    // On the disk before it is opened: otherwise the system writes back the quarter of a gigabyte
    // just written while the open is timed, on one of the two cores the open is parsing on.
    QFile file(fileName);
    return file.open(QIODevice::ReadWrite) && !vezha::DurableSync::toDisk(file);
}

bool makeFiles(const QDir& folder) {
    vezha::DateSeparatorRule rule;
    const vezha::TextFormats formats(benchLocale(), rule);
    return DataFiles::writeDataFile(folder.filePath(QStringLiteral("million.grf")), kMillion,
                                    formats) &&
           DataFiles::writeDataFile(folder.filePath(QStringLiteral("thousand.grf")), kThousand,
                                    formats) &&
           DataFiles::writeXyFile(folder.filePath(QStringLiteral("million.xy")), kMillion);
}

// vezha-export over the ten-million file into a CSV file: its time and its peak memory. The peak
// is the child's high-water mark, read from /proc while it runs (it only grows), the last reading
// before it ends.
bool exportTenMillion(const QString& dataFile, const QString& csv) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_TIME"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("uk_UA.UTF-8")); // as benchLocale()
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(VEZHA_EXPORT_PATH), {dataFile, QStringLiteral("-o"), csv});
    if (!process.waitForStarted())
        return false;
    const double peakMb = ProcessStats::childPeakResidentMb(process);
    const double seconds = timer.nsecsElapsed() / 1e9;
    QFile::remove(csv);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    figure("export_10m_s", seconds, "s");
    figure("export_10m_peak_mb", peakMb, "MB");
    return true;
}

// vezha-record --continue on ninety days of readings, whose files are made once beside the
// benchmark (they take a few hundred MB) and reused.
// The catch-up of a session's readings that the broker has none of, from a fresh folder.
int mqttCatchUpMode() {
    QProcess sim;
    const QString pty = startSimulator(sim);
    if (pty.isEmpty())
        return 1;
    QTemporaryDir folder;
    const bool ok = mqttCatchUp(folder.path(), pty);
    sim.terminate();
    sim.waitForFinished(3000);
    return ok ? 0 : 1;
}

int continueMode() {
    QProcess sim;
    const QString pty = startSimulator(sim);
    if (pty.isEmpty())
        return 1;
    const bool ok = continueNinetyDays(
        QCoreApplication::applicationDirPath() + QStringLiteral("/fixtures"), pty);
    sim.terminate();
    sim.waitForFinished(3000);
    return ok ? 0 : 1;
}

// The whole run: input, every figure, and the ratios between them.
int all() {
    QTemporaryDir folder;
    QTemporaryDir memoryFolder(QStringLiteral("/dev/shm/vezha-bench-XXXXXX"));
    const QString million = folder.filePath(QStringLiteral("million.grf"));
    const QString thousand = folder.filePath(QStringLiteral("thousand.grf"));
    const QString xy = folder.filePath(QStringLiteral("million.xy"));
    // Children print their figures; the parent keeps a copy for the ratios.
    QByteArray output;
    const auto capture = [](const QStringList& arguments) -> std::optional<QByteArray> {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), arguments);
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            std::fprintf(stderr, "%s failed\n", qPrintable(arguments.join(u' ')));
            return std::nullopt;
        }
        return process.readAllStandardOutput();
    };
    const auto run = [&](const QStringList& arguments) {
        const auto text = capture(arguments);
        if (text) {
            std::fputs(text->constData(), stdout);
            std::fflush(stdout);
            output += *text;
        }
        return text.has_value();
    };
    // The programs' shares of a core first, before the stages that write, open and export millions
    // of readings stir the machine: a share of one per cent is sensitive to how cold the caches
    // are at each wake-up.
    bool ok = run({QStringLiteral("reading-pair")});
    ok = run({QStringLiteral("recorder-reading")}) && ok;

    if (!makeFiles(QDir(folder.path())))
        return 1;
    ok = run({QStringLiteral("open"), million, folder.path()}) && ok;
    const auto open = valueOf(output, "open_1m_s");
    const auto floor = valueOf(output, "floor_1m_s");
    if (open && floor && *floor > 0)
        figure("open_over_floor", *open / *floor, "x");

    const double gnuplot = gnuplotSeconds(xy, folder.filePath(QStringLiteral("million.png")));
    figure("gnuplot_1m_s", gnuplot, "s");
    if (open && gnuplot > 0)
        figure("open_over_gnuplot", *open / gnuplot, "x");

    // Record steps at both sizes, each size twice and in turn (1k, 1M, 1k, 1M), so that a disk
    // whose syncs grow slower or faster during the run weighs on both alike: the mean of the two
    // medians. Figures NAME_1k, NAME_1m and the growth between them.
    const auto recordSteps = [&](const QString& dir, const char* name, const char* growth) {
        double sums[2] = {0, 0};
        for (int round = 0; round < 2; ++round) {
            for (int size = 0; size < 2; ++size) {
                const QString file = size == 0 ? thousand : million;
                const int records = size == 0 ? kThousand : kMillion;
                const auto text = capture({QStringLiteral("record"), file, QString::number(records),
                                           dir, QStringLiteral("step")});
                const auto step = text ? valueOf(*text, "step") : std::nullopt;
                if (!step)
                    return false;
                sums[size] += *step / 2;
            }
        }
        figure((QByteArray(name) + "_1k").constData(), sums[0], "us");
        figure((QByteArray(name) + "_1m").constData(), sums[1], "us");
        figure(growth, sums[1] / sums[0], "x");
        return true;
    };
    ok = recordSteps(folder.path(), "record_step_us", "record_growth") && ok;
    // The same in a memory folder, where syncing to the disk costs nothing: the step's own work.
    if (memoryFolder.isValid())
        ok =
            recordSteps(memoryFolder.path(), "record_step_nosync_us", "record_growth_nosync") && ok;

    ok = run({QStringLiteral("follow"), million, folder.path()}) && ok;
    ok = run({QStringLiteral("mqtt-catchup")}) && ok;

    // A session's growth, in a memory folder where the files cost no disk time.
    const QString sessionFolder = memoryFolder.isValid() ? memoryFolder.path() : folder.path();
    ok = run({QStringLiteral("session"), sessionFolder}) && ok;

    // Four months at one reading a second, written by the program's own writer, then opened.
    {
        const QString tenMillion = folder.filePath(QStringLiteral("ten-million.grf"));
        QElapsedTimer writing;
        writing.start();
        if (makeTenMillion(tenMillion)) {
            std::fprintf(stderr, "wrote %s (%lld MB) in %.1f s\n", qPrintable(tenMillion),
                         static_cast<long long>(QFileInfo(tenMillion).size() >> 20),
                         writing.nsecsElapsed() / 1e9);
            ok = run({QStringLiteral("open10m"), tenMillion}) && ok;
            ok = exportTenMillion(tenMillion, folder.filePath(QStringLiteral("ten-million.csv"))) &&
                 ok;
        } else {
            ok = false;
        }
        QFile::remove(tenMillion);
    }
    ok = continueMode() == 0 && ok;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    WindowApplication app(argc, argv); // as the program makes it
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QStringLiteral("open") && args.size() == 4)
        return openMode(args[2], args[3]);
    if (mode == QStringLiteral("record") && args.size() == 6)
        return recordMode(args[2], args[3].toInt(), args[4], qPrintable(args[5]));
    if (mode == QStringLiteral("follow") && args.size() == 4)
        return followMode(args[2], args[3]);
    if (mode == QStringLiteral("reading") && args.size() <= 3)
        return readingMode(args.value(2));
    if (mode == QStringLiteral("reading-pair"))
        return readingPairMode();
    if (mode == QStringLiteral("recorder-reading"))
        return recorderReadingMode();
    if (mode == QStringLiteral("mqtt-catchup"))
        return mqttCatchUpMode();
    if (mode == QStringLiteral("session") && args.size() == 3)
        return sessionMode(args[2]);
    if (mode == QStringLiteral("open10m") && args.size() == 3)
        return openTenMillionMode(args[2]);
    if (mode == QStringLiteral("continue90d"))
        return continueMode();
    if (mode == QStringLiteral("files") && args.size() == 3) // the input alone, for profiling
        return QDir().mkpath(args[2]) && makeFiles(QDir(args[2])) &&
                       makeTenMillion(QDir(args[2]).filePath(QStringLiteral("ten-million.grf")))
                   ? 0
                   : 1;
    if (mode.isEmpty())
        return all();
    std::fprintf(stderr,
                 "usage: vezha-bench [open FILE DIR | record FILE N DIR NAME | reading [PTY] | "
                 "reading-pair | recorder-reading | "
                 "mqtt-catchup | session DIR | open10m FILE | follow FILE DIR | continue90d | "
                 "files DIR]\n");
    return 2;
}
