#include "RecordingCore.h"

namespace vezha {

RecordingCore::RecordingCore(const Services& services)
    : formats(services.locale, separatorRule),
      loop({services.device, services.clock, services.environment}),
      session({formats, separatorRule, services.clock, services.prompts, loop, readings, display}) {
}

} // namespace vezha
