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
#include "SessionNotes.h"
#include "TextFormats.h"

#include <QProcessEnvironment>
#include <functional>
#include <memory>

namespace vezha {

class AlarmProgram;
class Clock;
class Prompts;
class ReadingPublisher;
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
    ~RecordingCore();

    // Makes the publisher of the session with a base name (none: nothing is published).
    using PublisherMaker = std::function<std::unique_ptr<ReadingPublisher>(const QString&)>;
    // What goes out besides the files, as in vezha-record: the readings written, and the value
    // just read, to a publisher made for each session once its files are set up (its data file
    // is the outbox; the one before it is finished then, the last when the core goes); the
    // program run at every change of the alarm. `report` hears what goes wrong with either.
    void useOutputs(PublisherMaker makePublisher, const QString& onAlarm,
                    const QProcessEnvironment& environment,
                    const std::function<void(const QString&)>& report);

    DateSeparatorRule separatorRule;
    FileSafeFormats locale; // the settings' texts, unless the files cannot hold them
    TextFormats formats;
    ReadingLoop loop;
    Readings readings{formats};
    DisplayList display{readings};
    GraphSeries graph{readings};
    RecordingSession session;
    AlarmWatch alarms;  // the user's limits on what the loop reads
    SessionNotes notes; // of what is shown, in its side-car file

private:
    void publishSession(const QString& baseName);

    PublisherMaker makePublisher_;
    std::function<void(const QString&)> report_;
    std::unique_ptr<ReadingPublisher> publisher_;
    std::unique_ptr<AlarmProgram> alarmProgram_;
};

} // namespace vezha
