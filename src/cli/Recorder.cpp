/*
 * Runs one headless recording. start() refuses or opens the device and the session's files.
 * ReadingLoop's recordDue ticks then append readings to the files and hand them to the publisher,
 * when there is one. AlarmWatch's changes go to the journal, to the publisher and to the alarm
 * program, when there is one. Status lines and the refreshed status go to p_.status, stamped in
 * the run's own date and time formats. stop() ends the recording for a reached --count or an ended
 * --for span. It acts only once, emitting finished(0).
 */
#include "Recorder.h"

#include "AlarmProgram.h"
#include "AlarmText.h"
#include "AlarmWatch.h"
#include "Clock.h"
#include "ComPortNames.h"
#include "PortErrorText.h"
#include "ReadingLoop.h"
#include "ReadingPublisher.h"
#include "ReadingStatusText.h"
#include "RecordOptions.h"
#include "RecordingSession.h"
#include "SerialDevice.h"
#include "SessionFileNames.h"
#include "SessionFiles.h"
#include "StatusOutput.h"
#include "TextFormats.h"
#include "Ticker.h"

#include <QDir>
#include <QFileInfo>

namespace vezha {

namespace {

using namespace std::chrono_literals;

} // namespace

// alarms_ watches *loop_, so loop_ has to be built before it. The span's Ticker comes from the
// clock, with this passed as its parent.
Recorder::Recorder(Parts parts, QObject* parent)
    : QObject(parent), p_(std::move(parts)), spanTimer_(*p_.clock.makeTicker(this)),
      loop_(std::make_unique<ReadingLoop>(ReadingLoop::Parts{p_.device, p_.clock, p_.environment})),
      files_(std::make_unique<SessionFiles>(p_.formats)),
      alarms_(std::make_unique<AlarmWatch>(*loop_, p_.clock)) {
    loop_->setRecordInterval(p_.options.interval);
    // The first open comes at the start and succeeds, so a failure later never ends reading.
    connect(loop_.get(), &ReadingLoop::polled, this,
            [this](const FrameDecoder::Effect&, bool newFrame) { polled(newFrame); });
    connect(loop_.get(), &ReadingLoop::connectionChanged, this, &Recorder::connectionChanged);
    connect(loop_.get(), &ReadingLoop::freshnessChanged, this, &Recorder::updateState);
    connect(loop_.get(), &ReadingLoop::noiseChanged, this, &Recorder::updateState);
    connect(loop_.get(), &ReadingLoop::recordDue, this, &Recorder::recordTick);
    connect(loop_.get(), &ReadingLoop::readingSkipped, this,
            [this] { message(ReadingStatusText::readingSkipped()); });
    // The status is refreshed each second, so the elapsed time moves even between readings, for
    // example with --interval 5m.
    statusTimer_.setInterval(1s);
    connect(&statusTimer_, &QTimer::timeout, this, &Recorder::refreshStatus);
    spanTimer_.setPrecise(true);
    connect(&spanTimer_, &Ticker::timeout, this, &Recorder::spanEnded);
    // The limits go in before the loop starts, so the first reading is already judged by them.
    alarms_->setLimits(p_.options.alarmLimits);
    connect(alarms_.get(), &AlarmWatch::changed, this, &Recorder::alarmChanged);
    if (!p_.options.onAlarm.isEmpty()) {
        // The alarm program is built only with --on-alarm. Its failures reach p_.errors, when that
        // is set, stamped like status lines.
        alarmProgram_ = std::make_unique<AlarmProgram>(AlarmProgram::Parts{
            p_.options.onAlarm, p_.options.baseName, p_.environment, [this](const QString& text) {
                if (p_.errors)
                    p_.errors(timeStamp() + QStringLiteral("  vezha-record: ") + text);
            }});
    }
    // Publisher messages join the journal, and its status changes refresh the status line.
    if (p_.publisher) {
        connect(p_.publisher, &ReadingPublisher::message, this, &Recorder::message);
        connect(p_.publisher, &ReadingPublisher::statusChanged, this, &Recorder::refreshStatus);
    }
}

Recorder::~Recorder() = default;

std::optional<Recorder::StartFailure> Recorder::start() {
    const RecordOptions& options = p_.options;
    const QString& base = options.baseName;
    // Existing files are checked before the device is opened, so a refusal, with exit code 2,
    // leaves both the port and the files untouched.
    const QStringList existing = SessionFiles::existing(base);
    if (options.existing == RecordOptions::Existing::Refuse && !existing.isEmpty()) {
        return StartFailure{
            2, QStringLiteral("vezha-record: файли сесії «%1» уже існують (%2). Нічого не "
                              "змінено.\nДодайте --continue, щоб дописувати до них, або "
                              "--overwrite, щоб почати їх наново.")
                   .arg(base, existing.join(QStringLiteral(", ")))};
    }

    // --device is used as given. Otherwise the COM name is mapped to a path, and the environment
    // can name it (VEZHA_COMn).
    const QString devicePath = options.device.isEmpty()
                                   ? ComPortNames::devicePath(options.port, p_.environment)
                                   : options.device;
    loop_->setDevicePath(devicePath);
    // The port opens before the files are made, so a port that fails leaves no new files: exit 1,
    // with the port's label and the failure's details.
    if (const auto failure = loop_->openNow()) {
        return StartFailure{1, PortErrorText::message(options.portLabel()) + QLatin1Char('\n') +
                                   PortErrorText::details(*failure)};
    }

    const QDate today = p_.clock.now().date();
    const auto failure = options.existing == RecordOptions::Existing::Continue
                             ? files_->resume(base, today)
                             : files_->create(base, today);
    // The loop opened above is stopped again. A refused shape of existing files exits with 2, any
    // other file failure with 1.
    if (failure) {
        loop_->stop();
        return StartFailure{files_->shapeRefused() ? 2 : 1, failure->message()};
    }

    started_ = p_.clock.steadyNow();
    running_ = true;
    loop_->start();
    if (p_.publisher) {
        // Its outbox is the data file: set up by now, and not yet appended to in this run.
        p_.publisher->setSession(base, p_.formats);
        p_.publisher->start();
    }
    statusTimer_.start();
    if (options.running) {
        // This is integer division. --for 10s with --interval 3s expects 3 record ticks; --for 1s
        // with --interval 5m expects 0, so the first tick ends the recording.
        ticksDue_ = int(*options.running / options.interval);
        spanTimer_.setInterval(*options.running);
        spanTimer_.start();
    }

    const QString device = options.device.isEmpty()
                               ? QStringLiteral("%1 (%2)").arg(options.port, devicePath)
                               : devicePath;
    message(QStringLiteral("Запис з %1 кожні %2 у «%3» і «%4»")
                .arg(device, RecordingSession::intervalText(int(options.interval.count())),
                     QDir::toNativeSeparators(
                         QFileInfo(SessionFileNames::log(base)).absoluteFilePath()),
                     QDir::toNativeSeparators(
                         QFileInfo(SessionFileNames::data(base)).absoluteFilePath())));
    // The formats are compared by address: files_ hands back p_.formats itself unless resuming
    // took on the files' own formats.
    if (&files_->formats() != &p_.formats) {
        const QDateTime now = p_.clock.now();
        message(QStringLiteral("Файли записано з іншими регіональними налаштуваннями: дати й час "
                               "дописуються так, як у них (%1, %2)")
                    .arg(files_->formats().dateText(now.date()),
                         files_->formats().timeText(now.time())));
    }
    // The first status is shown right away rather than a second later.
    refreshStatus();
    return std::nullopt;
}

void Recorder::stop(const QString& why) {
    // Later calls do nothing, so the span timer and a record tick may both call stop, and only the
    // first counts.
    if (!running_)
        return;
    running_ = false;
    loop_->stop();
    statusTimer_.stop();
    spanTimer_.stop();
    if (p_.publisher)
        p_.publisher->finish();
    refreshStatus();
    message(QStringLiteral("Запис завершено (%1): записано показів: %2").arg(why).arg(written_));
    // The exit code here is always 0; start failures are returned as a StartFailure instead.
    p_.status.finish();
    emit finished(0);
}

void Recorder::polled(bool newFrame) {
    // lastValue_ and the published current value follow every new frame, while the files get
    // readings only on record ticks.
    if (newFrame)
        lastValue_ = loop_->decoder().valueText();
    if (newFrame && p_.publisher)
        p_.publisher->current(p_.clock.now(), loop_->decoder().currentTemp());
}

void Recorder::alarmChanged(const AlarmChange& change) {
    message(AlarmText::journal(change));
    // The publisher knows High, Low and Normal; any other state of the change is sent as Normal.
    if (p_.publisher)
        p_.publisher->alarm(change.state == AlarmState::High ? ReadingPublisher::AlarmState::High
                            : change.state == AlarmState::Low
                                ? ReadingPublisher::AlarmState::Low
                                : ReadingPublisher::AlarmState::Normal,
                            change.value, change.time);
    if (alarmProgram_)
        alarmProgram_->run(change);
}

void Recorder::connectionChanged(bool lost) {
    if (lost) {
        // The details follow only when the loop kept a failure; otherwise the line ends after the
        // newline.
        const auto& failure = loop_->lastFailure();
        message(ReadingStatusText::connectionLost(p_.options.portLabel()) + QLatin1Char('\n') +
                (failure ? PortErrorText::details(*failure) : QString()));
    } else {
        message(ReadingStatusText::connectionRestored());
    }
    updateState();
}

// A recording "for" a span holds every reading due within it, the one due at its very end too:
// the span's timer and the record timer run apart, so whichever of the two comes last ends it.
void Recorder::spanEnded() {
    // Trace: --for 3s with --interval 1s gives ticksDue_ 3. If the span's timer fires after two
    // ticks, spanOver_ is set and the third tick ends the recording. If it fires after the third
    // tick, the recording stops here at once.
    if (ticksDue_ && ticks_ < *ticksDue_ && !spanOver_) {
        spanOver_ = true;
        // The last tick is a moment away; should it never come, nothing is waited for beyond an
        // interval.
        spanTimer_.setInterval(p_.options.interval);
        return;
    }
    stop(spanText());
}

QString Recorder::spanText() {
    return QStringLiteral("минув заданий час");
}

void Recorder::recordTick() {
    if (ticksDue_ && ticks_ >= *ticksDue_) {
        stop(spanText()); // a tick past the span, before the span's timer
        return;
    }
    ++ticks_;
    recordReading();
    // spanOver_ is set only when ticksDue_ holds a value, so the dereference is backed.
    if (spanOver_ && ticks_ >= *ticksDue_)
        stop(spanText());
}

void Recorder::recordReading() {
    // An old value recorded with a new time would be a false reading: the gap shows instead.
    if (!loop_->admitReading())
        return;

    const QDateTime now = p_.clock.now();
    const QDate today = now.date();
    // In the files' own shape: after --continue, that of the settings they were written under.
    const TextFormats& texts = files_->formats();
    // Date and time go into the files in the files' formats, while status lines keep the run's own
    // formats.
    const auto failure = files_->append(today, texts.dateText(today), texts.timeText(now.time()),
                                        TextFormats::valueText(loop_->decoder().currentTemp()));
    if (failure) {
        // One report per run of failures: the interval may be one second.
        if (!fileErrorShown_)
            message(failure->message() +
                    QStringLiteral(" Запис у файли відновиться сам, щойно файл знову стане "
                                   "доступним."));
        fileErrorShown_ = true;
    } else {
        if (fileErrorShown_)
            message(QStringLiteral("Запис у файли відновлено"));
        fileErrorShown_ = false;
        // written_ counts only appended readings, so --count waits out file failures.
        ++written_;
        // Only what the files hold, with their time: whole seconds.
        if (p_.publisher)
            p_.publisher->reading(now.addMSecs(-now.time().msec()), loop_->decoder().currentTemp());
    }
    refreshStatus();
    // This is checked after each append; --count 60 stops on the sixtieth written reading.
    if (p_.options.count && written_ >= *p_.options.count)
        stop(QStringLiteral("записано задану кількість"));
}

void Recorder::updateState() {
    using State = RecorderStatus::State;
    // A lost connection outranks noise, and noise outranks a stale value; with none of them, the
    // state is Reading.
    State state = State::Reading;
    if (loop_->connectionLost())
        state = State::Reconnecting;
    else if (loop_->lineNoisy())
        state = State::Noise;
    else if (loop_->valueStale())
        state = State::NoData;
    // Only a change of state is published and shown, so repeated signals with the same state send
    // nothing.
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
    // Noise and Reading both go out as Online.
    p_.publisher->pyrometerState(
        state_ == State::Reconnecting ? ReadingPublisher::PyrometerState::ConnectionLost
        : state_ == State::NoData     ? ReadingPublisher::PyrometerState::NoData
                                      : ReadingPublisher::PyrometerState::Online);
}

void Recorder::refreshStatus() {
    RecorderStatus status;
    status.state = state_;
    status.elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(p_.clock.steadyNow() - started_);
    status.written = written_;
    status.lastValue = lastValue_;
    status.when = timeStamp();
    if (p_.publisher)
        status.publishing = p_.publisher->statusText();
    p_.status.show(status);
}

QString Recorder::timeStamp() const {
    const QDateTime now = p_.clock.now();
    // The stamp uses the run's formats, not the files', so status lines follow the current
    // settings even after --continue.
    return p_.formats.dateText(now.date()) + QLatin1Char(' ') + p_.formats.timeText(now.time());
}

void Recorder::message(const QString& text) {
    // Two spaces separate the stamp from the text, as in the alarm program's error lines.
    p_.status.message(timeStamp() + QStringLiteral("  ") + text);
}

} // namespace vezha
