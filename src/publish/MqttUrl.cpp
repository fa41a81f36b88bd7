/*
 * Turns a broker address given as text into an MqttUrl, and an MqttUrl back into the short form
 * that messages show. parse checks the text step by step and stops at the first problem, putting
 * its reason, in Ukrainian, into the optional error pointer. A successful result has a host, a
 * port from 1 to 65535 and a non-empty topic with no wildcard or control character.
 */
#include "MqttUrl.h"

#include <QUrl>

namespace vezha {

QString MqttUrl::brokerText() const {
    // A host containing a colon is an IPv6 literal, so it is put in brackets to keep the port
    // apart: host ::1 with port 1883 gives [::1]:1883.
    const QString shownHost = host.contains(QLatin1Char(':')) ? u'[' + host + u']' : host;
    return QStringLiteral("%1:%2").arg(shownHost).arg(port);
}

std::optional<MqttUrl> MqttUrl::parse(const QString& text, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("mqtt") && scheme != QStringLiteral("mqtts")))
        return fail(QStringLiteral("адреса брокера «%1» має бути такою: "
                                   "mqtt://вузол:1883/тема або mqtts://вузол:8883/тема")
                        .arg(text));
    // A password in the address would be seen in the process list.
    if (!url.userInfo().isEmpty())
        return fail(QStringLiteral("ім'я та пароль в адресі брокера не приймаються: задайте "
                                   "--mqtt-user і пароль у VEZHA_MQTT_PASSWORD або файлі "
                                   "--mqtt-password-file"));
    MqttUrl parsed;
    parsed.tls = scheme == QStringLiteral("mqtts");
    parsed.host = url.host();
    parsed.port = url.port(parsed.tls ? 8883 : 1883);
    parsed.topic = url.path(QUrl::FullyDecoded);
    while (parsed.topic.startsWith(QLatin1Char('/')))
        parsed.topic.remove(0, 1);
    while (parsed.topic.endsWith(QLatin1Char('/')))
        parsed.topic.chop(1);
    if (parsed.host.isEmpty())
        return fail(QStringLiteral("в адресі брокера «%1» немає вузла").arg(text));
    if (parsed.port < 1 || parsed.port > 65535)
        return fail(QStringLiteral("в адресі брокера «%1» хибний порт").arg(text));
    if (parsed.topic.isEmpty())
        return fail(QStringLiteral("в адресі брокера «%1» немає теми, наприклад "
                                   "mqtt://вузол:1883/цех/піч-3")
                        .arg(text));
    if (url.hasQuery() || url.hasFragment())
        return fail(
            QStringLiteral("в адресі брокера «%1» не може бути «?» чи «#» після теми").arg(text));
    // Decoded first: "%23" is a "#" and "%00" a NUL, which would end the topic where the broker
    // reads it and make the topics of readings, values and states one.
    for (const QChar c : parsed.topic) {
        // # and + are MQTT wildcards, which may not appear in a topic that is published to.
        if (c == u'#' || c == u'+')
            return fail(QStringLiteral("тема «%1» не може містити «#» чи «+»").arg(parsed.topic));
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.isNonCharacter() || c.isSurrogate())
            return fail(QStringLiteral("тема «%1» містить керівний символ (U+%2)")
                            .arg(url.path(QUrl::FullyEncoded))
                            .arg(c.unicode(), 4, 16, QLatin1Char('0')));
    }
    return parsed;
}

} // namespace vezha
