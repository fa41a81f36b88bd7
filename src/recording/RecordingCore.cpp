/*
 * Assembles the recorder's parts and wires the optional outputs to them. The constructor builds
 * each member from the ones declared before it. useOutputs stores the reporter and the publisher
 * maker, then asks for a new publisher on each filesSetUp of the session. publishSession finishes
 * any earlier publisher, makes one for the new base name and connects the loop's and alarms'
 * signals to it. When one is named, an alarm program runs on every alarm change with the session's
 * current base name. The destructor finishes whatever publisher is live.
 */
#include "RecordingCore.h"

#include "AlarmProgram.h"
#include "AlarmPublishing.h"
#include "ReadingPublisher.h"
#include "SessionRecorder.h"

namespace vezha {

// Members are built in the header's declaration order (separatorRule, locale, formats, loop,
// readings, display, graph, session, alarms, notes), and each initializer uses only members
// declared before it, so reordering the header's fields would hand out unbuilt objects.
RecordingCore::RecordingCore(const Services& services)
    : locale(services.locale), formats(locale.formats(), separatorRule),
      loop({services.device, services.clock, services.environment}),
      session({formats, separatorRule, services.clock, services.prompts, loop, readings, display}),
      alarms(loop, services.clock), notes({formats, services.clock, services.prompts, session}) {
    // A stopped reading measures nothing: no alarm outlasts it.
    QObject::connect(&session, &RecordingSession::temperatureCleared, &alarms, &AlarmWatch::reset);
}

} // namespace vezha

namespace vezha {

RecordingCore::~RecordingCore() {
    // Only a live publisher is finished; the unique_ptr then destroys it with the core.
    if (publisher_)
        publisher_->finish();
}

void RecordingCore::publishSession(const QString& baseName) {
    if (publisher_) {
        // The recorder lets go of the publisher before it is finished and destroyed, so it never
        // holds a dangling pointer.
        session.recorder().setPublisher(nullptr);
        publisher_->finish();
        publisher_.reset();
    }
    // A maker that returns null leaves this session unpublished, and nothing below is connected.
    publisher_ = makePublisher_(baseName);
    if (!publisher_)
        return;
    // The lambdas capture this raw pointer, and each connection uses the publisher as its context,
    // so Qt drops them when the next reset or the core's end destroys it.
    ReadingPublisher* publisher = publisher_.get();
    session.recorder().setPublisher(publisher);
    QObject::connect(&loop, &ReadingLoop::valueRead, publisher,
                     [publisher](const ReadingSample& sample) {
                         publisher->current(sample.wall, sample.value);
                     });
    // Freshness lost maps to NoData, while a lost connection maps to ConnectionLost; regaining
    // either maps to Online.
    QObject::connect(&loop, &ReadingLoop::freshnessChanged, publisher, [publisher](bool fresh) {
        publisher->pyrometerState(fresh ? ReadingPublisher::PyrometerState::Online
                                        : ReadingPublisher::PyrometerState::NoData);
    });
    QObject::connect(&loop, &ReadingLoop::connectionChanged, publisher, [publisher](bool lost) {
        publisher->pyrometerState(lost ? ReadingPublisher::PyrometerState::ConnectionLost
                                       : ReadingPublisher::PyrometerState::Online);
    });
    QObject::connect(&alarms, &AlarmWatch::changed, publisher,
                     [publisher](const AlarmChange& change) { publishAlarm(*publisher, change); });
    // report_ is copied into the connection now, which is why useOutputs sets it before any
    // session can call here.
    QObject::connect(publisher, &ReadingPublisher::message, publisher, report_);
    // The files are set up and nothing is appended yet: the outbox starts at their end.
    publisher->setSession(baseName, formats);
    publisher->start();
}

void RecordingCore::useOutputs(PublisherMaker makePublisher, const QString& onAlarm,
                               const QProcessEnvironment& environment,
                               const std::function<void(const QString&)>& report) {
    // Set first: publishSession connects each publisher's messages to it.
    report_ = report;
    // With no maker, filesSetUp is never connected and publisher_ stays null.
    if (makePublisher) {
        makePublisher_ = std::move(makePublisher);
        QObject::connect(&session, &RecordingSession::filesSetUp, &session,
                         [this](const QString& baseName) { publishSession(baseName); });
    }
    if (!onAlarm.isEmpty()) {
        alarmProgram_ = std::make_unique<AlarmProgram>(
            AlarmProgram::Parts{onAlarm, session.baseName(), environment, report});
        // The program is the connection's context, so the connection lives exactly as long as the
        // program.
        QObject::connect(&alarms, &AlarmWatch::changed, alarmProgram_.get(),
                         [this](const AlarmChange& change) {
                             alarmProgram_->setSession(session.baseName());
                             alarmProgram_->run(change);
                         });
    }
}

} // namespace vezha
