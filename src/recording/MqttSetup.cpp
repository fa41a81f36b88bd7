/*
 * Builds the MQTT publisher from the recording options, or else a message for the first problem
 * found. It parses the URL, checks the CA file and reads the password before any connection is
 * made, so each of these mistakes shows at start-up. No publisher is made when --mqtt is empty,
 * and builds without MQTT support return only an explanatory error.
 */
#include "MqttSetup.h"

#include "FileError.h"
#include "MqttUrl.h"
#include "ReadingPublisher.h"
#include "RecordOptions.h"
#include "RegularFile.h"
#include "SystemErrorText.h"

#ifdef VEZHA_HAVE_MQTT
#include "MqttPublisher.h"
#include "MqttSettings.h"
#endif

#include <QFile>

namespace vezha {

MqttSetup::Outcome MqttSetup::make(const RecordOptions& options,
                                   const QProcessEnvironment& environment, const QString& program) {
    // Without --mqtt the Outcome is empty, with neither a publisher nor an error, so recording
    // goes on without MQTT.
    if (options.mqttUrl.isEmpty())
        return {};
#ifndef VEZHA_HAVE_MQTT
    Q_UNUSED(environment);
    return {nullptr, QStringLiteral("%1: --mqtt: MQTT не входить до цієї збірки %1. Запис у файли "
                                    "працює без нього.")
                         .arg(program)};
#else
    const auto fail = [&program](const QString& text) {
        return Outcome{nullptr, program + QStringLiteral(": ") + text};
    };
    MqttSettings settings;
    QString why;
    const auto url = MqttUrl::parse(options.mqttUrl, &why);
    if (!url)
        return fail(why);
    settings.url = *url;
#ifndef VEZHA_HAVE_MQTT_TLS
    if (url->tls)
        return fail(
            QStringLiteral("--mqtt: mqtts:// (TLS) не входить до цієї збірки: її бібліотека "
                           "MQTT зібрана без TLS. Надсилайте через mqtt:// у захищеній "
                           "мережі або через тунель до брокера."));
#endif
    if (!options.mqttCaFile.isEmpty()) {
        // Found now rather than at the first connection, which may be hours away.
        QFile ca(options.mqttCaFile);
        std::optional<QString> unreadable = RegularFile::notRegular(options.mqttCaFile);
        // A path that is not a regular file is reported as such; otherwise a failure to open it
        // gives the system's reason.
        if (!unreadable && !ca.open(QIODevice::ReadOnly))
            unreadable =
                FileError::of(FileError::Operation::Read, options.mqttCaFile, ca.errorString())
                    .reason;
        if (unreadable)
            return fail(QStringLiteral("не вдається прочитати сертифікат --mqtt-ca «%1»: %2")
                            .arg(options.mqttCaFile, *unreadable));
        // Only the first 1 << 20 bytes are read, so the PEM marker must lie within them.
        if (!ca.read(1 << 20).contains("-----BEGIN CERTIFICATE-----"))
            return fail(QStringLiteral("у файлі --mqtt-ca «%1» немає сертифіката (PEM, «-----BEGIN "
                                       "CERTIFICATE-----»)")
                            .arg(options.mqttCaFile));
        settings.caFile = options.mqttCaFile;
    }
    settings.user = options.mqttUser;
    if (!options.mqttPasswordFile.isEmpty()) {
        QFile file(options.mqttPasswordFile);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("не вдається прочитати файл пароля «%1»: %2")
                            .arg(options.mqttPasswordFile,
                                 SystemErrorText::inUkrainian(file.errorString())));
        // Only the first line counts; trailing CR and LF are stripped, so a file saved with
        // Windows line ends still gives the bare password.
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        settings.password = QString::fromUtf8(line);
    } else {
        // Without a password file the environment variable is used; when it is unset, the password
        // stays empty.
        settings.password = environment.value(QStringLiteral("VEZHA_MQTT_PASSWORD"));
    }
    // A password needs a user name, but a user name alone, without a password, is accepted.
    if (!settings.password.isEmpty() && settings.user.isEmpty())
        return fail(QStringLiteral("пароль до брокера задано, а ім'я користувача — ні: "
                                   "додайте --mqtt-user"));
    settings.clientId = MqttPublisher::clientIdFor(options.baseName);
    auto publisher = std::make_unique<MqttPublisher>(std::move(settings));
    // The publisher may reject its settings when it is constructed; its text then becomes the
    // error.
    if (!publisher->setupError().isEmpty())
        return fail(publisher->setupError());
    return {std::move(publisher), {}};
#endif
}

} // namespace vezha
