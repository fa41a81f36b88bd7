#pragma once

#include <QByteArray>
#include <QString>

class QDateTime;

namespace vezha {

// The JSON of the messages as they are published, for instance a reading:
// {"time":"2026-12-15T18:30:01+02:00","temperature_c":1234,"session":"night","record":12}.
// The time is the data file's: whole seconds, local time with its offset from UTC. `session`
// and `record` (the reading's number in the data file, from 1) name a reading for good, so a
// consumer can drop the rare one that comes twice. 65535 is what the pyrometer sends with
// nothing in its sight: it goes out as "temperature_c":null with "reason":"nothing-in-sight".
class ReadingMessage {
public:
    static constexpr qint32 nothingInSight = 65535;

    static QByteArray reading(const QDateTime& time, qint32 temperature, const QString& session,
                              qint64 record);
    static QByteArray current(const QDateTime& time, qint32 temperature);
    // {"state":"high","value":1600,"time":…}; `state` is high, low or normal.
    static QByteArray alarm(const QByteArray& state, qint32 value, const QDateTime& time);
    static QString isoTime(const QDateTime& time);
};

} // namespace vezha
