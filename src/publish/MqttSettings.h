#pragma once

#include "MqttUrl.h"

#include <QString>

namespace vezha {

// Everything the MQTT client needs. The password lives here and in the client only: it is
// never printed, logged or written.
struct MqttSettings {
    MqttUrl url;
    QString caFile; // empty: the system's CA certificates, for mqtts://
    QString user;
    QString password;
    // Fixed for a session (see MqttPublisher::clientIdFor): the broker keeps what it already has
    // of the session's readings across reconnections and its own restarts.
    QString clientId;
};

} // namespace vezha
