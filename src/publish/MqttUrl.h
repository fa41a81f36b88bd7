#pragma once

#include <QString>
#include <optional>

namespace vezha {

// Where readings go: mqtt://host[:port]/topic, or mqtts:// for TLS. The topic is the path
// without its leading slash, with no "#", "+" or control character even percent-encoded; the
// messages go to topic/reading, topic/current, topic/status and topic/alarm.
struct MqttUrl {
    bool tls = false;
    QString host;
    int port = 1883;
    QString topic;

    // The address as messages show it: no topic, nothing secret.
    QString brokerText() const;

    // An empty optional with the reason in `error` when the text is no such address.
    static std::optional<MqttUrl> parse(const QString& text, QString* error);
};

} // namespace vezha
