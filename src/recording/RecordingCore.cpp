#include "RecordingCore.h"

#include "AlarmProgram.h"
#include "ReadingPublisher.h"
#include "SessionRecorder.h"

namespace vezha {

RecordingCore::RecordingCore(const Services& services)
    : locale(services.locale), formats(locale.formats(), separatorRule),
      loop({services.device, services.clock, services.environment}),
      session({formats, separatorRule, services.clock, services.prompts, loop, readings, display}),
      alarms(loop, services.clock) {
    // A stopped reading measures nothing: no alarm outlasts it.
    QObject::connect(&session, &RecordingSession::temperatureCleared, &alarms, &AlarmWatch::reset);
}

} // namespace vezha

namespace vezha {

RecordingCore::~RecordingCore() {
    if (publisher_)
        publisher_->finish();
}

void RecordingCore::useOutputs(ReadingPublisher* publisher, const QString& onAlarm,
                               const QProcessEnvironment& environment,
                               const std::function<void(const QString&)>& report) {
    if (publisher) {
        publisher_ = publisher;
        session.recorder().setPublisher(publisher);
        QObject::connect(&loop, &ReadingLoop::valueRead, publisher,
                         [publisher](const ReadingSample& sample) {
                             publisher->current(sample.wall, sample.value);
                         });
        QObject::connect(&loop, &ReadingLoop::freshnessChanged, publisher, [publisher](bool fresh) {
            publisher->pyrometerState(fresh ? ReadingPublisher::PyrometerState::Online
                                            : ReadingPublisher::PyrometerState::NoData);
        });
        QObject::connect(&loop, &ReadingLoop::connectionChanged, publisher, [publisher](bool lost) {
            publisher->pyrometerState(lost ? ReadingPublisher::PyrometerState::ConnectionLost
                                           : ReadingPublisher::PyrometerState::Online);
        });
        QObject::connect(publisher, &ReadingPublisher::message, publisher, report);
        publisher->start();
    }
    if (!onAlarm.isEmpty()) {
        alarmProgram_ = std::make_unique<AlarmProgram>(
            AlarmProgram::Parts{onAlarm, session.baseName(), environment, report});
        QObject::connect(&alarms, &AlarmWatch::changed, alarmProgram_.get(),
                         [this](const AlarmChange& change) {
                             alarmProgram_->setSession(session.baseName());
                             alarmProgram_->run(change);
                         });
    }
}

} // namespace vezha
