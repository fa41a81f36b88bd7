#pragma once

#include <QString>

// vezha-record --continue --mqtt on a session of 100,000 readings that the broker has none of:
// the seconds from the recorder's start until a local Mosquitto has acknowledged the last of them
// (mqtt_catchup_100k_s), as the recorder's state file beside the session says (written at most
// once a second, so up to a second late). False, having said why on standard error, when something
// went wrong; without Mosquitto or MQTT in the build there is no figure, and that is said.
bool mqttCatchUp(const QString& folder, const QString& pyrometer);
