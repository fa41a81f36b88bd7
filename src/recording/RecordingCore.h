#pragma once

#include "AlarmWatch.h"
#include "DateSeparatorRule.h"
#include "DisplayList.h"
#include "FileSafeFormats.h"
#include "GraphSeries.h"
#include "LocaleFormats.h"
#include "ReadingLoop.h"
#include "Readings.h"
#include "RecordingSession.h"
#include "TextFormats.h"

#include <QProcessEnvironment>

namespace vezha {

class Clock;
class Prompts;
class SerialDevice;

// The program's logic put together once: the texts, the reading loop, the readings with the
// list and the graph's view of them, and the session that records into them. The application,
// the tests' rigs and the benchmark all build it here, each with its own services.
struct RecordingCore {
    struct Services {
        const Clock& clock;
        Prompts& prompts;
        SerialDevice& device;
        LocaleFormats locale = LocaleFormats::fromSystem();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    };
    explicit RecordingCore(const Services& services);

    DateSeparatorRule separatorRule;
    FileSafeFormats locale; // the settings' texts, unless the files cannot hold them
    TextFormats formats;
    ReadingLoop loop;
    Readings readings{formats};
    DisplayList display{readings};
    GraphSeries graph{readings};
    RecordingSession session;
    AlarmWatch alarms; // the user's limits on what the loop reads
};

} // namespace vezha
