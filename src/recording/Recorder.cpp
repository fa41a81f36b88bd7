/*
 * Records from the port without a window by wiring a ReadingLoop to a SessionRecorder, an
 * AlarmWatch and, when asked for, a DeviationMonitor, an alarm program and a publisher. start()
 * runs its checks, opens the port, sets up the files and starts the loop; each recordDue from the
 * loop reaches recordTick(), which writes the reading and ends the run on the count or deadline.
 * stop() tears everything down once and emits finished(0). Every message goes to the status output
 * with a time stamp, and the state shown comes from the loop's flags.
 */
#include "Recorder.h"

#include "AlarmProgram.h"
#include "AlarmPublishing.h"
#include "AlarmText.h"
#include "AlarmWatch.h"
#include "Clock.h"
#include "ComPortNames.h"
#include "DeviationMonitor.h"
#include "DurationText.h"
#include "PortErrorText.h"
#include "ReadingLoop.h"
#include "ReadingPublisher.h"
#include "ReadingStatusText.h"
#include "RecordOptions.h"
#include "RecordingSession.h"
#include "ReferenceFile.h"
#include "ReferenceRun.h"
#include "SerialDevice.h"
#include "SessionFileNames.h"
#include "SessionFiles.h"
#include "SessionRecorder.h"
#include "StatusOutput.h"
#include "TextFormats.h"
#include "Ticker.h"

#include <QDir>
#include <QFileInfo>

namespace vezha {

namespace {

using namespace std::chrono_literals;

} // namespace

// p_ is set up first because everything after it reads from it; loop_ comes before step_ and
// alarms_, which both take *loop_, as the members' declared order requires.
Recorder::Recorder(Parts parts, QObject* parent)
    : QObject(parent), p_(std::move(parts)), spanTimer_(*p_.clock.makeTicker(this)),
      loop_(std::make_unique<ReadingLoop>(ReadingLoop::Parts{p_.device, p_.clock, p_.environment})),
      step_(std::make_unique<SessionRecorder>(SessionRecorder::Parts{p_.formats, *loop_})),
      alarms_(std::make_unique<AlarmWatch>(*loop_, p_.clock)) {
    // Set before start(), so the loop's first schedule already uses the chosen interval.
    loop_->setRecordInterval(p_.options.interval);
    // The first open comes at the start and succeeds, so a failure later never ends reading.
    connect(loop_.get(), &ReadingLoop::valueRead, this, &Recorder::valueRead);
    connect(loop_.get(), &ReadingLoop::connectionChanged, this, &Recorder::connectionChanged);
    // Freshness and noise both go to updateState(), which reads the loop's flags again, so the
    // signals' arguments are not needed.
    connect(loop_.get(), &ReadingLoop::freshnessChanged, this, &Recorder::updateState);
    connect(loop_.get(), &ReadingLoop::noiseChanged, this, &Recorder::updateState);
    connect(loop_.get(), &ReadingLoop::recordDue, this, &Recorder::recordTick);
    connect(loop_.get(), &ReadingLoop::readingSkipped, this,
            [this] { message(ReadingStatusText::readingSkipped()); });
    // A file failure is reported with the note that the reading is in neither file and that
    // writing resumes by itself once the file is reachable again.
    connect(step_.get(), &SessionRecorder::filesFailed, this, [this](const FileError& failure) {
        message(failure.message() + QLatin1Char(' ') + SessionFiles::inNeitherFileText() +
                QStringLiteral(" Запис у файли відновиться сам, щойно файл "
                               "знову стане доступним."));
    });
    connect(step_.get(), &SessionRecorder::filesRestored, this,
            [this] { message(QStringLiteral("Запис у файли відновлено")); });
    // A refresh every second keeps the elapsed time moving between readings, however long the
    // interval.
    statusTimer_.setInterval(1s);
    connect(&statusTimer_, &QTimer::timeout, this, &Recorder::refreshStatus);
    spanTimer_.setPrecise(true);
    connect(&spanTimer_, &Ticker::timeout, this, [this] { stop(spanText()); });
    // The limits are set before the connection below, so a change AlarmWatch might signal while
    // taking them never reaches alarmChanged().
    alarms_->setLimits(p_.options.alarmLimits);
    connect(alarms_.get(), &AlarmWatch::changed, this, &Recorder::alarmChanged);
    // The program exists only with --on-alarm; its failures are stamped with the time and reach
    // p_.errors only when that callback is set.
    if (!p_.options.onAlarm.isEmpty()) {
        alarmProgram_ = std::make_unique<AlarmProgram>(AlarmProgram::Parts{
            p_.options.onAlarm, p_.options.baseName, p_.environment, [this](const QString& text) {
                if (p_.errors)
                    p_.errors(timeStamp() + QStringLiteral("  vezha-record: ") + text);
            }});
    }
    // With a publisher, every recorded step is also handed to it, and its messages and status
    // changes show up here.
    if (p_.publisher) {
        step_->setPublisher(p_.publisher);
        connect(p_.publisher, &ReadingPublisher::message, this, &Recorder::message);
        connect(p_.publisher, &ReadingPublisher::statusChanged, this, &Recorder::refreshStatus);
    }
}

Recorder::~Recorder() = default;

int Recorder::written() const {
    return step_->written();
}

// The checks run in order: existing files refused, alarm program unusable, reference unreadable
// (all exit code 2), then the port (1), then the files (1, or 2 when their shape is refused). The
// files are opened only after the port, so a port failure leaves them untouched.
std::optional<Recorder::StartFailure> Recorder::start() {
    const RecordOptions& options = p_.options;
    const QString& base = options.baseName;
    const QStringList existing = SessionFiles::existing(base);
    if (options.existing == RecordOptions::Existing::Refuse && !existing.isEmpty()) {
        return StartFailure{
            2, QStringLiteral("vezha-record: файли сесії «%1» уже існують (%2). Нічого не "
                              "змінено.\nДодайте --continue, щоб дописувати до них, або "
                              "--overwrite, щоб почати їх наново.")
                   .arg(base, existing.join(QStringLiteral(", ")))};
    }

    if (!options.onAlarm.isEmpty()) {
        const QString why = AlarmProgram::problem(options.onAlarm, p_.environment);
        if (!why.isEmpty())
            return StartFailure{2, QStringLiteral("vezha-record: --on-alarm: програма «%1» не "
                                                  "може працювати: %2. Нічого не змінено.")
                                       .arg(QDir::toNativeSeparators(options.onAlarm), why)};
    }

    if (auto failure = loadReference())
        return failure;

    // A port name is mapped to a device path through the environment; --device is taken as it is.
    const QString devicePath = options.device.isEmpty()
                                   ? ComPortNames::devicePath(options.port, p_.environment)
                                   : options.device;
    loop_->setDevicePath(devicePath);
    if (const auto failure = loop_->openNow()) {
        return StartFailure{1, PortErrorText::message(options.portLabel()) + QLatin1Char('\n') +
                                   PortErrorText::details(*failure)};
    }

    // The files' day is taken from the wall clock, not the steady one.
    const QDate today = p_.clock.now().date();
    const auto failure = options.existing == RecordOptions::Existing::Continue
                             ? step_->resume(base, today)
                             : step_->create(base, today);
    // The port is already open, so the loop is stopped before returning.
    if (failure) {
        loop_->stop();
        if (step_->files().shapeRefused())
            return StartFailure{2, QStringLiteral("vezha-record: ") + step_->files().refusalText()};
        return StartFailure{1, failure->message()};
    }

    // Only a continued session with a reference needs this; a new session's start comes from its
    // own first reading.
    if (deviation_ && options.existing == RecordOptions::Existing::Continue) {
        // A session continued is compared from its own first reading, not from this run's.
        if (const auto first =
                ReferenceFile::firstReading(SessionFileNames::data(base), step_->files().formats()))
            deviation_->setStart(*first);
    }

    // started_ is the base of the elapsed time shown. running_ is set before the loop starts, so a
    // stop() from an early tick takes effect.
    started_ = p_.clock.steadyNow();
    running_ = true;
    loop_->start();
    if (p_.publisher) {
        // Its outbox is the data file: set up by now, and not yet appended to in this run.
        p_.publisher->setSession(base, p_.formats);
        p_.publisher->start();
    }
    statusTimer_.start();
    // Example: with --for 3 and an interval of 5 s, no reading is due within the span, so
    // spanTimer_ ends the run after 3 s.
    if (options.running) {
        // On the readings' own schedule, so that the reading due at the end is within it.
        deadline_ = loop_->scheduleStart() + *options.running;
        // A span shorter than the interval holds no reading: it ends at its own time.
        if (*options.running < options.interval && spanTimer_.setInterval(*options.running))
            spanTimer_.start();
    }

    // With a port name, both the name and its mapped path are shown.
    const QString device = options.device.isEmpty()
                               ? QStringLiteral("%1 (%2)").arg(options.port, devicePath)
                               : devicePath;
    message(QStringLiteral("Запис з %1 кожні %2 у «%3» і «%4»")
                .arg(device, RecordingSession::intervalText(int(options.interval.count())),
                     QDir::toNativeSeparators(
                         QFileInfo(SessionFileNames::log(base)).absoluteFilePath()),
                     QDir::toNativeSeparators(
                         QFileInfo(SessionFileNames::data(base)).absoluteFilePath())));
    if (deviation_) {
        const ReferenceRun& run = deviation_->reference();
        // The reference's x is in days. Example: a run from 0.25 to 0.75 spans 0.5 × 86400 = 43200
        // s.
        const auto span = std::chrono::seconds(qRound64((run.lastX() - run.firstX()) * 86400));
        message(
            QStringLiteral("Порівняння з «%1»: показів %2 за %3; тривога, коли відхилення "
                           "понад %4 °C")
                .arg(QDir::toNativeSeparators(QFileInfo(options.referenceFile).absoluteFilePath()))
                .arg(run.count())
                .arg(DurationText::clock(span))
                .arg(*options.maxDeviation));
    }
    const SessionFiles& files = step_->files();
    for (const QString& note : files.notes())
        message(note);
    // The files keep their own formats object when they were written under other regional
    // settings; the sample date and time show the form that is appended from now on.
    if (&files.formats() != &p_.formats) {
        const QDateTime now = p_.clock.now();
        message(
            QStringLiteral("Файли записано з іншими регіональними налаштуваннями: дати й час "
                           "дописуються так, як у них (%1, %2)")
                .arg(files.formats().dateText(now.date()), files.formats().timeText(now.time())));
    }
    refreshStatus();
    return std::nullopt;
}

// Guarded by running_, so a second call, for example from the span timer after the last tick, does
// nothing. The exit code is always 0 here.
void Recorder::stop(const QString& why) {
    if (!running_)
        return;
    running_ = false;
    loop_->stop();
    statusTimer_.stop();
    spanTimer_.stop();
    if (p_.publisher)
        p_.publisher->finish();
    refreshStatus();
    message(QStringLiteral("Запис завершено (%1): записано показів: %2").arg(why).arg(written()));
    p_.status.finish();
    emit finished(0);
}

// Every value read is published, not only the recorded ones; lastValue_ is what the status line
// shows.
void Recorder::valueRead(const ReadingSample& sample) {
    lastValue_ = TextFormats::valueText(sample.value);
    if (p_.publisher)
        p_.publisher->current(sample.wall, sample.value);
}

std::optional<Recorder::StartFailure> Recorder::loadReference() {
    const RecordOptions& options = p_.options;
    // The comparison needs both --reference and --max-deviation; with either one missing it is
    // quietly off.
    if (options.referenceFile.isEmpty() || !options.maxDeviation)
        return std::nullopt;
    ReferenceFile::Loaded loaded = ReferenceFile::load(options.referenceFile, p_.formats);
    if (!loaded.run)
        return StartFailure{2, QStringLiteral("vezha-record: --reference: ") + loaded.error +
                                   QStringLiteral("\nНічого не змінено.")};
    // The deviation alarm takes its hysteresis from the alarm limits.
    deviation_ = std::make_unique<DeviationMonitor>(
        p_.clock, std::move(loaded.run), *options.maxDeviation, options.alarmLimits.hysteresis);
    // Connected only with a reference, so judgeDeviation() never runs without deviation_.
    connect(step_.get(), &SessionRecorder::recorded, this, &Recorder::judgeDeviation);
    return std::nullopt;
}

// Example: a reading at 12:00:05.730 is judged as 12:00:05.000.
void Recorder::judgeDeviation(const ReadingSample& sample) {
    // With the time the files hold, whole seconds: the session's start is the one they show.
    const QDateTime time = sample.wall.addMSecs(-sample.wall.time().msec());
    // Taken before the reading, so the end of the comparison is announced once, at the reading
    // that passes it, and only when no alarm change takes its place.
    const bool ended = deviation_->pastTheEnd();
    std::optional<AlarmChange> change = deviation_->reading(sample.value, time);
    if (change)
        alarmChanged(*change);
    if (!ended && deviation_->pastTheEnd() && !change)
        message(QStringLiteral("Порівняння скінчилося: далі відхилення не стежиться"));
}

// change.heard is filled only for an end not already marked: the end of a deviation hears
// AlarmWatch's latest change, and the end of another kind hears Deviation while that one is
// active.
void Recorder::alarmChanged(AlarmChange change) {
    // The end of one kind while another lasts: a program told of changes hears the one in force.
    if (change.state == AlarmState::Normal && !change.heard) {
        if (change.kind == AlarmKind::Deviation) {
            if (const auto inForce = alarms_->latest())
                change.heard = inForce->state;
        } else if (deviation_ && deviation_->active()) {
            change.heard = AlarmState::Deviation;
        }
    }
    // Every change is journaled, then published and passed to the program when they exist.
    message(AlarmText::journal(change));
    if (p_.publisher)
        publishAlarm(*p_.publisher, change);
    if (alarmProgram_)
        alarmProgram_->run(change);
}

void Recorder::connectionChanged(bool lost) {
    if (lost) {
        const auto& failure = loop_->lastFailure();
        // The failure's details follow only when the loop kept one.
        message(ReadingStatusText::connectionLost(p_.options.portLabel()) + QLatin1Char('\n') +
                (failure ? PortErrorText::details(*failure) : QString()));
    } else {
        message(ReadingStatusText::connectionRestored());
    }
    updateState();
}

QString Recorder::spanText() {
    return QStringLiteral("минув заданий час");
}

// A recording "for" a span holds every reading due within it, the one due at its very end too,
// and ends then, or at the span's end when no reading falls on it.
void Recorder::recordTick(const ReadingSample& sample) {
    // A reading due after the deadline is not recorded; the run ends before it.
    if (deadline_ && sample.steady > *deadline_) {
        stop(spanText());
        return;
    }
    step_->record(sample);
    refreshStatus();
    // The count is checked after the write, so the last reading counted is recorded.
    if (p_.options.count && written() >= *p_.options.count) {
        stop(QStringLiteral("записано задану кількість"));
        return;
    }
    // Example: deadline at 10 s, interval 1 s. A reading at 9 s returns, since the next falls at
    // 10 s, inside the span; a reading at 10 s stops the run here.
    if (!deadline_ || sample.steady + p_.options.interval <= *deadline_)
        return;
    if (sample.steady == *deadline_) {
        stop(spanText());
        return;
    }
    // The span ends between this reading and the next: less than an interval from now.
    const auto rest =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - p_.clock.steadyNow());
    // When nothing is left, or the ticker refuses the interval, the run ends now rather than
    // overrunning the span.
    if (rest.count() <= 0 || !spanTimer_.setInterval(rest)) {
        stop(spanText());
        return;
    }
    spanTimer_.start();
}

// The order below decides the state: a lost connection, then noise, then stale values, otherwise
// reading. Only a real change is published and shown.
void Recorder::updateState() {
    using State = RecorderStatus::State;
    State state = State::Reading;
    if (loop_->connectionLost())
        state = State::Reconnecting;
    else if (loop_->lineNoisy())
        state = State::Noise;
    else if (loop_->valueStale())
        state = State::NoData;
    if (state == state_)
        return;
    state_ = state;
    publishState();
    refreshStatus();
}

void Recorder::publishState() {
    using State = RecorderStatus::State;
    if (!p_.publisher)
        return;
    // Noise is published as Online, the same as Reading.
    p_.publisher->pyrometerState(
        state_ == State::Reconnecting ? ReadingPublisher::PyrometerState::ConnectionLost
        : state_ == State::NoData     ? ReadingPublisher::PyrometerState::NoData
                                      : ReadingPublisher::PyrometerState::Online);
}

void Recorder::refreshStatus() {
    RecorderStatus status;
    status.state = state_;
    // Counted on the steady clock from started_, so a change of the wall clock does not move it.
    status.elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(p_.clock.steadyNow() - started_);
    status.written = written();
    status.lastValue = lastValue_;
    status.when = timeStamp();
    // The publishing text appears only when a publisher exists.
    if (p_.publisher)
        status.publishing = p_.publisher->statusText();
    p_.status.show(status);
}

// Stamped with p_.formats, not with the formats the files were written in.
QString Recorder::timeStamp() const {
    const QDateTime now = p_.clock.now();
    return p_.formats.dateText(now.date()) + QLatin1Char(' ') + p_.formats.timeText(now.time());
}

void Recorder::message(const QString& text) {
    p_.status.message(timeStamp() + QStringLiteral("  ") + text);
}

} // namespace vezha
