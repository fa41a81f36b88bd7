#include "ReadingLoop.h"

#include "Clock.h"
#include "PortReconnect.h"
#include "ReadingFreshness.h"
#include "SerialPortCycle.h"
#include "Ticker.h"

#include <algorithm>
#include <utility>

namespace vezha {

using namespace std::chrono_literals;

ReadingLoop::ReadingLoop(Parts parts, QObject* parent)
    : QObject(parent), Timer1(*parts.clock.makeTicker(this)), Timer2(*parts.clock.makeTicker(this)),
      Timer3(*parts.clock.makeTicker(this)), p_(std::move(parts)),
      cycle_(std::make_unique<SerialPortCycle>(p_.device, decoder_, p_.environment)),
      freshness_(std::make_unique<ReadingFreshness>()),
      reconnect_(std::make_unique<PortReconnect>()) {
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer3.setObjectName(QStringLiteral("Timer3"));
    Timer1.setInterval(15ms);
    Timer2.setInterval(PortReconnect::normalPace);
    Timer3.setInterval(recordInterval_);
    // The poll tick must come close to every 15 ms; a reading close to the moment it is due.
    Timer1.setPrecise(true);
    Timer3.setPrecise(true);
    connect(&Timer1, &Ticker::timeout, this, &ReadingLoop::pollTick);
    connect(&Timer2, &Ticker::timeout, this, &ReadingLoop::reopenTick);
    connect(&Timer3, &Ticker::timeout, this, &ReadingLoop::recordTick);
}

ReadingLoop::~ReadingLoop() = default;

void ReadingLoop::setPortName(const QString& portName) {
    // A value read from another port is not this one's.
    if (portName != portName_)
        freshness_->forget();
    portName_ = portName;
    devicePath_.clear();
}

void ReadingLoop::setDevicePath(const QString& devicePath) {
    devicePath_ = devicePath;
}

QString ReadingLoop::portLabel() const {
    return devicePath_.isEmpty() ? portName_ : devicePath_;
}

void ReadingLoop::beginRun() {
    // A run stopped during an outage starts from a port not yet tried.
    const bool wasLost = reconnect_->isConnectionLost();
    reconnect_->restart();
    runBegun_ = true;
    skippedInARow_ = 0;
    if (wasLost)
        emit connectionChanged(false);
    // Nothing read before this run is recorded in it: not a value from the port used before, nor
    // one from before a Stop.
    freshness_->forget();
    freshness_->start(p_.clock.steadyNow());
    Timer2.setInterval(PortReconnect::normalPace);
}

void ReadingLoop::start() {
    if (!runBegun_)
        beginRun();
    Timer1.start();
    Timer2.start();
    // A repeat start (a manual reading) keeps the schedule as it is.
    if (!Timer3.isActive())
        restartSchedule();
    Timer3.start();
}

void ReadingLoop::restartSchedule() {
    scheduleStart_ = p_.clock.steadyNow();
    nextSlot_ = 1;
    Timer3.setInterval(recordInterval_);
}

std::optional<OpenFailure> ReadingLoop::openNow() {
    if (!runBegun_)
        beginRun();
    const auto failure =
        devicePath_.isEmpty() ? cycle_->reopen(portName_) : cycle_->reopenDevice(devicePath_);
    lastFailure_ = failure;
    if (failure) {
        reconnect_->failed(); // the first open of a run: most likely the wrong port
        runBegun_ = false;
        cycle_->close();
    } else {
        reconnect_->opened();
    }
    return failure;
}

void ReadingLoop::stop() {
    runBegun_ = false;
    freshness_->forget();
    lastInterference_.reset();
    if (std::exchange(noisy_, false))
        emit noiseChanged(false);
    Timer1.stop();
    Timer2.stop();
    Timer3.stop();
    cycle_->close();
}

bool ReadingLoop::isReading() const {
    return Timer3.isActive();
}

void ReadingLoop::setRecordInterval(std::chrono::milliseconds interval) {
    recordInterval_ = std::max(interval, std::chrono::milliseconds(1));
    restartSchedule();
}

void ReadingLoop::recordTick() {
    const auto steady = p_.clock.steadyNow();
    const QDateTime wall = p_.clock.now();
    // The slot this tick stands for: the one expected, or a later one when ticks were missed (a
    // machine that slept); a tick that comes a moment early still stands for the one expected.
    const std::int64_t passed = (steady - scheduleStart_) / recordInterval_;
    const std::int64_t slot = std::max(nextSlot_, passed);
    const auto due = scheduleStart_ + slot * recordInterval_;
    nextSlot_ = slot + 1;
    const auto next = scheduleStart_ + nextSlot_ * recordInterval_;
    // Never more than an interval away: a clock that stands still (a test's) ticks as before.
    Timer3.setInterval(std::clamp(std::chrono::ceil<std::chrono::milliseconds>(next - steady),
                                  std::chrono::milliseconds(1), recordInterval_));
    // Stamped with the moment it was due: readings a whole interval apart, whatever the event
    // loop's delay, so that at 1 s no two share a second and none is skipped. A tick far from
    // its slot (a clock that stands still, as a test's may) keeps its own time.
    auto late = std::chrono::duration_cast<std::chrono::milliseconds>(steady - due);
    if (late < -recordInterval_ / 2 || late >= recordInterval_)
        late = std::chrono::milliseconds(0);
    ReadingSample timed = sampleAt(wall.addMSecs(-late.count()), due);
    timed.timed = true;
    emit recordDue(timed);
}

ReadingSample ReadingLoop::sample() const {
    return sampleAt(p_.clock.now(), p_.clock.steadyNow());
}

ReadingSample ReadingLoop::sampleAt(const QDateTime& wall,
                                    std::chrono::steady_clock::time_point steady) const {
    ReadingSample s;
    s.value = decoder_.currentTemp();
    s.wall = wall;
    s.steady = steady;
    // Until polls are reported (a test's session without a device) every value counts as read.
    s.fresh = !pollsReported_ || freshness_->isFresh(p_.clock.steadyNow());
    return s;
}

void ReadingLoop::setReconnectEnabled(bool enabled) {
    reconnect_->setEnabled(enabled);
}

bool ReadingLoop::reconnectEnabled() const {
    return reconnect_->isEnabled();
}

bool ReadingLoop::connectionLost() const {
    return reconnect_->isConnectionLost();
}

bool ReadingLoop::valueStale() const {
    return freshness_->state(p_.clock.steadyNow()) == ReadingFreshness::State::Stale;
}

bool ReadingLoop::admit(const ReadingSample& sample) {
    if (!sample.fresh) {
        if (skippedInARow_++ == 0)
            emit readingSkipped();
        return false;
    }
    skippedInARow_ = 0;
    return true;
}

void ReadingLoop::pollTick() {
    const SerialPortCycle::PollEffect effect = cycle_->poll();
    pollFinished(effect.newFrame);
    updateNoise(effect.interference);
    emit polled(effect, effect.newFrame);
    if (effect.newFrame)
        emit valueRead(sample());
}

void ReadingLoop::reopenTick() {
    const auto failure =
        devicePath_.isEmpty() ? cycle_->reopen(portName_) : cycle_->reopenDevice(devicePath_);
    reopenFinished(failure);
}

void ReadingLoop::pollFinished(bool newFrame) {
    pollsReported_ = true;
    if (newFrame)
        freshness_->frameArrived(p_.clock.steadyNow());
    updateFreshness();
}

void ReadingLoop::updateFreshness() {
    const auto state = freshness_->state(p_.clock.steadyNow());
    // While reading begins the value is neither: the device has not had its time yet.
    if (state == ReadingFreshness::State::Waiting)
        return;
    const bool fresh = state == ReadingFreshness::State::Fresh;
    if (fresh == fresh_)
        return;
    fresh_ = fresh;
    emit freshnessChanged(fresh);
}

void ReadingLoop::updateNoise(bool interference) {
    const auto now = p_.clock.steadyNow();
    if (interference)
        lastInterference_ = now;
    // A second without a broken frame is a clean line again; a burst of noise shows meanwhile.
    const bool noisy = lastInterference_ && now - *lastInterference_ < 1s;
    if (noisy == noisy_)
        return;
    noisy_ = noisy;
    emit noiseChanged(noisy);
}

void ReadingLoop::reopenFinished(const std::optional<OpenFailure>& failure) {
    if (failure)
        lastFailure_ = failure;
    const PortReconnect::Decision decision = failure ? reconnect_->failed() : reconnect_->opened();
    if (!decision.keepReading) {
        runBegun_ = false;
        Timer2.stop();
        Timer1.stop();
        Timer3.stop();
        emit readingEnded();
    } else if (Timer2.intervalAsDuration() != decision.nextReopen) {
        Timer2.setInterval(decision.nextReopen);
    }
    if (decision.connectionLost) {
        if (*decision.connectionLost)
            freshness_->forget();
        emit connectionChanged(*decision.connectionLost);
        updateFreshness();
    }
    if (decision.showBox && failure)
        emit portFailed(portLabel(), *failure);
}

} // namespace vezha
