#pragma once

#include <QCommandLineOption>
#include <QString>
#include <vector>

class QCommandLineParser;

namespace vezha {

struct RecordOptions;

// The options of what goes out besides the files, the same for the window and vezha-record:
// the MQTT broker (--mqtt, --mqtt-ca, --mqtt-user, --mqtt-password-file) and the alarm
// (--high, --low, --hysteresis, --alarm-silent, --alarm-no-target, --on-alarm).
class OutputCommandLine {
public:
    OutputCommandLine();

    void addTo(QCommandLineParser& parser) const;
    // Reads them into `options`; the mistake, in Ukrainian, or empty.
    QString read(const QCommandLineParser& parser, RecordOptions& options) const;

private:
    QCommandLineOption mqtt_;
    QCommandLineOption mqttCa_;
    QCommandLineOption mqttUser_;
    QCommandLineOption mqttPasswordFile_;
    QCommandLineOption high_;
    QCommandLineOption low_;
    QCommandLineOption hysteresis_;
    QCommandLineOption alarmSilent_;
    QCommandLineOption alarmNoTarget_;
    QCommandLineOption onAlarm_;
};

} // namespace vezha
