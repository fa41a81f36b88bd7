#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <memory>

namespace vezha {

class ReadingPublisher;
struct RecordOptions;

// Makes vezha-record's MQTT publisher from its options: the password from VEZHA_MQTT_PASSWORD or
// the file of --mqtt-password-file, never from the command line.
class MqttSetup {
public:
    struct Outcome {
        std::unique_ptr<ReadingPublisher> publisher; // none when not asked for, or on a mistake
        QString error;                               // set on a mistake
    };
    static Outcome make(const RecordOptions& options, const QProcessEnvironment& environment);
};

} // namespace vezha
