#include "Recorder.h"

#include "Clock.h"
#include "ComPortNames.h"
#include "FrameDecoder.h"
#include "PortErrorText.h"
#include "PortReconnect.h"
#include "ReadingFreshness.h"
#include "ReadingStatusText.h"
#include "RecordOptions.h"
#include "RecordingSession.h"
#include "SerialDevice.h"
#include "SerialPortCycle.h"
#include "SessionFileNames.h"
#include "SessionFiles.h"
#include "StatusOutput.h"
#include "TextFormats.h"

#include <QDir>
#include <QFileInfo>

namespace vezha {

namespace {

using namespace std::chrono_literals;

constexpr auto pollInterval = 15ms;

} // namespace

Recorder::Recorder(Parts parts, QObject* parent)
    : QObject(parent), p_(std::move(parts)), decoder_(std::make_unique<FrameDecoder>()),
      cycle_(std::make_unique<SerialPortCycle>(p_.device, *decoder_, p_.environment)),
      freshness_(std::make_unique<ReadingFreshness>()),
      reconnect_(std::make_unique<PortReconnect>()),
      files_(std::make_unique<SessionFiles>(p_.formats)) {
    pollTimer_.setInterval(pollInterval);
    pollTimer_.setTimerType(Qt::PreciseTimer);
    reopenTimer_.setInterval(PortReconnect::normalPace);
    recordTimer_.setInterval(p_.options.interval);
    statusTimer_.setInterval(1s);
    runningTimer_.setSingleShot(true);
    connect(&pollTimer_, &QTimer::timeout, this, &Recorder::pollTick);
    connect(&reopenTimer_, &QTimer::timeout, this, &Recorder::reopenTick);
    connect(&recordTimer_, &QTimer::timeout, this, &Recorder::recordTick);
    connect(&statusTimer_, &QTimer::timeout, this, &Recorder::refreshStatus);
    connect(&runningTimer_, &QTimer::timeout, this,
            [this] { stop(QStringLiteral("минув заданий час")); });
}

Recorder::~Recorder() = default;

std::optional<Recorder::StartFailure> Recorder::start() {
    const RecordOptions& options = p_.options;
    const QString& base = options.baseName;
    if (options.existing == RecordOptions::Existing::Refuse && SessionFiles::anyExists(base)) {
        return StartFailure{
            2, QStringLiteral("vezha-record: файли сесії «%1» уже існують (%2, %3). Нічого не "
                              "змінено.\nДодайте --continue, щоб дописувати до них, або "
                              "--overwrite, щоб почати їх наново.")
                   .arg(base, SessionFileNames::log(base), SessionFileNames::data(base))};
    }

    devicePath_ = options.device.isEmpty() ? ComPortNames::devicePath(options.port, p_.environment)
                                           : options.device;
    reconnect_->restart();
    if (const auto failure = cycle_->reopenDevice(devicePath_)) {
        reconnect_->failed(); // the first open of a run: most likely the wrong port
        return StartFailure{1, PortErrorText::message(options.portLabel()) + QLatin1Char('\n') +
                                   PortErrorText::details(*failure)};
    }
    reconnect_->opened();

    const QDate today = p_.clock.now().date();
    const auto failure = options.existing == RecordOptions::Existing::Continue
                             ? files_->resume(base, today)
                             : files_->create(base, today);
    if (failure) {
        p_.device.close();
        return StartFailure{1, failure->message()};
    }

    started_ = p_.clock.steadyNow();
    freshness_->start(started_);
    running_ = true;
    pollTimer_.start();
    reopenTimer_.start();
    recordTimer_.start();
    statusTimer_.start();
    if (options.running)
        runningTimer_.start(*options.running);

    const QString device = options.device.isEmpty()
                               ? QStringLiteral("%1 (%2)").arg(options.port, devicePath_)
                               : devicePath_;
    message(QStringLiteral("Запис з %1 кожні %2 у «%3» і «%4»")
                .arg(device, RecordingSession::intervalText(int(options.interval.count())),
                     QDir::toNativeSeparators(
                         QFileInfo(SessionFileNames::log(base)).absoluteFilePath()),
                     QDir::toNativeSeparators(
                         QFileInfo(SessionFileNames::data(base)).absoluteFilePath())));
    refreshStatus();
    return std::nullopt;
}

void Recorder::stop(const QString& why) {
    if (!running_)
        return;
    running_ = false;
    pollTimer_.stop();
    reopenTimer_.stop();
    recordTimer_.stop();
    statusTimer_.stop();
    runningTimer_.stop();
    p_.device.close();
    refreshStatus();
    message(QStringLiteral("Запис завершено (%1): записано показів: %2").arg(why).arg(written_));
    p_.status.finish();
    emit finished(0);
}

void Recorder::pollTick() {
    const auto effect = cycle_->poll();
    if (effect.newFrame) {
        freshness_->frameArrived(p_.clock.steadyNow());
        lastValue_ = decoder_->valueText();
    }
    updateState();
}

void Recorder::reopenTick() {
    const auto failure = cycle_->reopenDevice(devicePath_);
    // The first open succeeded at the start, so a failure here never ends reading.
    const PortReconnect::Decision decision = failure ? reconnect_->failed() : reconnect_->opened();
    if (decision.connectionLost) {
        if (*decision.connectionLost) {
            freshness_->forget();
            message(ReadingStatusText::connectionLost(p_.options.portLabel()) + QLatin1Char('\n') +
                    PortErrorText::details(*failure));
        } else {
            message(ReadingStatusText::connectionRestored());
        }
    }
    if (reopenTimer_.intervalAsDuration() != decision.nextReopen)
        reopenTimer_.setInterval(decision.nextReopen);
    updateState();
}

void Recorder::recordTick() {
    if (!freshness_->isFresh(p_.clock.steadyNow())) {
        // An old value recorded with a new time would be a false reading: the gap shows instead.
        if (skippedInARow_++ == 0)
            message(ReadingStatusText::readingSkipped());
        return;
    }
    skippedInARow_ = 0;

    const QDateTime now = p_.clock.now();
    const QDate today = now.date();
    const auto failure =
        files_->append(today, p_.formats.dateText(today), p_.formats.timeText(now.time()),
                       TextFormats::valueText(decoder_->currentTemp()));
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
        ++written_;
    }
    refreshStatus();
    if (p_.options.count && written_ >= *p_.options.count)
        stop(QStringLiteral("записано задану кількість"));
}

void Recorder::updateState() {
    using State = RecorderStatus::State;
    State state = State::Reading;
    if (reconnect_->isConnectionLost())
        state = State::Reconnecting;
    else if (freshness_->state(p_.clock.steadyNow()) == ReadingFreshness::State::Stale)
        state = State::NoData;
    if (state == state_)
        return;
    state_ = state;
    refreshStatus();
}

void Recorder::refreshStatus() {
    RecorderStatus status;
    status.state = state_;
    status.elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(p_.clock.steadyNow() - started_);
    status.written = written_;
    status.lastValue = lastValue_;
    status.when = timeStamp();
    p_.status.show(status);
}

QString Recorder::timeStamp() const {
    const QDateTime now = p_.clock.now();
    return p_.formats.dateText(now.date()) + QLatin1Char(' ') + p_.formats.timeText(now.time());
}

void Recorder::message(const QString& text) {
    p_.status.message(timeStamp() + QStringLiteral("  ") + text);
}

} // namespace vezha
