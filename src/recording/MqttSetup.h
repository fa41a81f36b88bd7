#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <memory>

namespace vezha {

class ReadingPublisher;
struct RecordOptions;

// Makes the MQTT publisher of --mqtt and its options, for vezha-record and the window alike: the
// password from VEZHA_MQTT_PASSWORD or the file of --mqtt-password-file, never from the command
// line. Mistakes are told as `program` tells its own.
class MqttSetup {
public:
    struct Outcome {
        std::unique_ptr<ReadingPublisher> publisher; // none when not asked for, or on a mistake
        QString error;                               // set on a mistake
    };
    static Outcome make(const RecordOptions& options, const QProcessEnvironment& environment,
                        const QString& program = QStringLiteral("vezha-record"));
};

} // namespace vezha
