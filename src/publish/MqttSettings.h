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
    QString session; // the base name's file name, in every reading
    QString clientId;
};

} // namespace vezha
