#pragma once

#include <QByteArray>
#include <QString>

class QDateTime;

namespace vezha {

// The JSON of a reading as it is published:
// {"time":"2026-12-15T18:30:01+02:00","temperature_c":1234,"session":"night"}.
// The time is the data file's: whole seconds, local time with its offset from UTC.
class ReadingMessage {
public:
    static QByteArray reading(const QDateTime& time, qint32 temperature, const QString& session);
    static QByteArray current(const QDateTime& time, qint32 temperature);
    static QString isoTime(const QDateTime& time);
};

} // namespace vezha
