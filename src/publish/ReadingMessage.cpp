/*
 * Builds each published JSON message by joining bytes: head() writes the opening brace, the time
 * and the temperature, and reading(), current() and alarm() add their own fields and the closing
 * brace. Only the session name goes through a JSON encoder, because it is the one free text. The
 * other fields are numbers, fixed words or the state the caller passes in.
 */
#include "ReadingMessage.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace vezha {

namespace {

QByteArray jsonString(const QString& text) {
    // Qt serialises only whole documents, so the text is wrapped in a one-element array, and the
    // compact ["night"] is cut down to the quoted and escaped "night".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2); // ["..."] less its brackets
}

QByteArray timeField(const QDateTime& time) {
    return "\"time\":\"" + ReadingMessage::isoTime(time).toLatin1() + '"';
}

QByteArray head(const QDateTime& time, qint32 temperature) {
    // A dashboard would draw 65535 °C: a value that is none is null, and says why.
    const QByteArray value = temperature == ReadingMessage::nothingInSight
                                 ? QByteArray("null,\"reason\":\"nothing-in-sight\"")
                                 : QByteArray::number(temperature);
    return '{' + timeField(time) + ",\"temperature_c\":" + value;
}

} // namespace

QString ReadingMessage::isoTime(const QDateTime& time) {
    // The offset is in seconds. UTC+02:00 gives 7200, so 120 minutes, printed as +02:00. For
    // -03:30, abs() gives 210 minutes and the sign is added on its own, which avoids -03:-30.
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
           QStringLiteral("%1%2:%3")
               .arg(QChar(offset < 0 ? u'-' : u'+'))
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QByteArray ReadingMessage::reading(const QDateTime& time, qint32 temperature,
                                   const QString& session, qint64 record) {
    return head(time, temperature) + ",\"session\":" + jsonString(session) +
           ",\"record\":" + QByteArray::number(record) + '}';
}

QByteArray ReadingMessage::current(const QDateTime& time, qint32 temperature) {
    return head(time, temperature) + '}';
}

QByteArray ReadingMessage::alarm(const QByteArray& state, qint32 value, const QDateTime& time) {
    return "{\"state\":\"" + state + "\",\"value\":" + QByteArray::number(value) + ',' +
           timeField(time) + '}';
}

} // namespace vezha
