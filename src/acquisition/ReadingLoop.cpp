#include "ReadingLoop.h"

#include "Clock.h"
#include "PortReconnect.h"
#include "ReadingFreshness.h"
#include "SerialPortCycle.h"
#include "Ticker.h"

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
    Timer3.setInterval(1s);
    // The poll tick must come close to every 15 ms.
    Timer1.setPrecise(true);
    connect(&Timer1, &Ticker::timeout, this, &ReadingLoop::pollTick);
    connect(&Timer2, &Ticker::timeout, this, &ReadingLoop::reopenTick);
    connect(&Timer3, &Ticker::timeout, this, &ReadingLoop::recordDue);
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
    Timer3.start();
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
    Timer3.setInterval(interval);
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

bool ReadingLoop::admitReading() {
    if (pollsReported_ && !freshness_->isFresh(p_.clock.steadyNow())) {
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
