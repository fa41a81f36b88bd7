#include "OutputCommandLine.h"

#include "AlarmLimits.h"
#include "MqttUrl.h"
#include "RecordOptions.h"

#include <QCommandLineParser>
#include <optional>

namespace vezha {

OutputCommandLine::OutputCommandLine()
    : mqtt_(QStringLiteral("mqtt"),
            QStringLiteral("Надсилати покази ще й брокерові MQTT, наприклад "
                           "mqtt://broker.lan:1883/plant/furnace-3 (mqtts:// — через TLS)."),
            QStringLiteral("АДРЕСА")),
      mqttCa_(QStringLiteral("mqtt-ca"),
              QStringLiteral("Сертифікат центру сертифікації для mqtts://."),
              QStringLiteral("ФАЙЛ")),
      mqttUser_(QStringLiteral("mqtt-user"),
                QStringLiteral("Ім'я користувача на брокері; пароль — у змінній середовища "
                               "VEZHA_MQTT_PASSWORD або у файлі --mqtt-password-file."),
                QStringLiteral("ІМ'Я")),
      mqttPasswordFile_(QStringLiteral("mqtt-password-file"),
                        QStringLiteral("Файл, перший рядок якого — пароль до брокера."),
                        QStringLiteral("ФАЙЛ")),
      high_(QStringLiteral("high"),
            QStringLiteral("Верхня межа сигналізації, °C: вище неї поле температури червоне, "
                           "звучить сигнал."),
            QStringLiteral("N")),
      low_(QStringLiteral("low"),
           QStringLiteral("Нижня межа сигналізації, °C: нижче неї поле температури синє, звучить "
                          "сигнал."),
           QStringLiteral("N")),
      hysteresis_(QStringLiteral("hysteresis"),
                  QStringLiteral("На скільки °C температура має повернутися в межі, щоб тривога "
                                 "скінчилася (типово 5)."),
                  QStringLiteral("N")),
      onAlarm_(QStringLiteral("on-alarm"),
               QStringLiteral("Запускати цю програму за кожної зміни тривоги; вона отримує "
                              "VEZHA_ALARM, VEZHA_VALUE, VEZHA_TIME і VEZHA_SESSION."),
               QStringLiteral("ПРОГРАМА")) {}

void OutputCommandLine::addTo(QCommandLineParser& parser) const {
    parser.addOptions(
        {mqtt_, mqttCa_, mqttUser_, mqttPasswordFile_, high_, low_, hysteresis_, onAlarm_});
}

QString OutputCommandLine::read(const QCommandLineParser& parser, RecordOptions& options) const {
    for (const QCommandLineOption* once : {&mqtt_, &mqttCa_, &mqttUser_, &mqttPasswordFile_, &high_,
                                           &low_, &hysteresis_, &onAlarm_}) {
        if (parser.values(*once).size() > 1)
            return QStringLiteral("--%1 задано більше одного разу").arg(once->names()[0]);
    }

    if (parser.isSet(mqtt_)) {
        QString why;
        if (!MqttUrl::parse(parser.value(mqtt_), &why))
            return why;
        if (parser.isSet(mqttCa_) &&
            !parser.value(mqtt_).startsWith(QStringLiteral("mqtts://"), Qt::CaseInsensitive))
            return QStringLiteral("--mqtt-ca має сенс лише з адресою mqtts:// (з TLS); з mqtt:// "
                                  "з'єднання йде без шифрування");
        options.mqttUrl = parser.value(mqtt_);
        options.mqttCaFile = parser.value(mqttCa_);
        options.mqttUser = parser.value(mqttUser_);
        options.mqttPasswordFile = parser.value(mqttPasswordFile_);
    } else {
        for (const QCommandLineOption* needsMqtt : {&mqttCa_, &mqttUser_, &mqttPasswordFile_}) {
            if (parser.isSet(*needsMqtt))
                return QStringLiteral("--%1 має сенс лише з --mqtt").arg(needsMqtt->names()[0]);
        }
    }

    AlarmLimits& limits = options.alarmLimits;
    for (const auto& [option, limit] :
         {std::pair{&high_, &limits.high}, std::pair{&low_, &limits.low}}) {
        if (!parser.isSet(*option))
            continue;
        *limit = AlarmLimits::parseDegrees(parser.value(*option));
        if (!*limit)
            return QStringLiteral("--%1 потребує цілого числа градусів від 0 до 65535, а не «%2»")
                .arg(option->names()[0], parser.value(*option));
    }
    if (parser.isSet(hysteresis_)) {
        const auto value = AlarmLimits::parseDegrees(parser.value(hysteresis_));
        if (!value)
            return QStringLiteral("--hysteresis потребує цілого числа градусів від 0 до 65535, а "
                                  "не «%1»")
                .arg(parser.value(hysteresis_));
        limits.hysteresis = *value;
    }
    if (!limits.problem().isEmpty())
        return limits.problem();
    for (const QCommandLineOption* needsLimit : {&hysteresis_, &onAlarm_}) {
        // The program hears the rate's alarm too (vezha-record's --max-rate); the hysteresis is
        // of the limits and of the deviation from a reference run (--max-deviation).
        const bool hasAlarm =
            limits.any() || options.maxDeviation || (needsLimit == &onAlarm_ && limits.maxRate);
        if (parser.isSet(*needsLimit) && !hasAlarm)
            return QStringLiteral("--%1 має сенс лише з --high або --low")
                .arg(needsLimit->names()[0]);
    }
    if (parser.isSet(onAlarm_)) {
        options.onAlarm = parser.value(onAlarm_);
        if (options.onAlarm.isEmpty())
            return QStringLiteral("--on-alarm потребує шляху до програми");
    }
    return {};
}

} // namespace vezha
