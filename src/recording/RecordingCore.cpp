#include "RecordingCore.h"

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
