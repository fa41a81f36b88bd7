/*
 * Builds the shared MQTT and alarm options once and registers them on a caller's parser with
 * addTo. After the caller has parsed, read turns them into RecordOptions. read stops at the first
 * mistake and returns its text. It must run after the caller has stored maxDeviation and the rate
 * limit, since the checks on --hysteresis and --on-alarm look at them. Fields written before a
 * mistake stay written in the options.
 */
#include "OutputCommandLine.h"

#include "AlarmLimits.h"
#include "DurationText.h"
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
      alarmSilent_(QStringLiteral("alarm-silent"),
                   QStringLiteral("Тривога, коли пірометр мовчить (або порт утрачено) довше "
                                  "N секунд."),
                   QStringLiteral("N")),
      alarmNoTarget_(QStringLiteral("alarm-no-target"),
                     QStringLiteral("Тривога, коли в полі зору пірометра нічого немає (65535) "
                                    "довше N секунд."),
                     QStringLiteral("N")),
      onAlarm_(QStringLiteral("on-alarm"),
               QStringLiteral("Запускати цю програму за кожної зміни тривоги; вона отримує "
                              "VEZHA_ALARM, VEZHA_VALUE, VEZHA_TIME і VEZHA_SESSION."),
               QStringLiteral("ПРОГРАМА")) {}

void OutputCommandLine::addTo(QCommandLineParser& parser) const {
    parser.addOptions({mqtt_, mqttCa_, mqttUser_, mqttPasswordFile_, high_, low_, hysteresis_,
                       alarmSilent_, alarmNoTarget_, onAlarm_});
}

QString OutputCommandLine::read(const QCommandLineParser& parser, RecordOptions& options) const {
    // Qt keeps every repeat of an option and value() returns the last one, so a repeat is refused
    // rather than quietly overriding the first.
    for (const QCommandLineOption* once :
         {&mqtt_, &mqttCa_, &mqttUser_, &mqttPasswordFile_, &high_, &low_, &hysteresis_,
          &alarmSilent_, &alarmNoTarget_, &onAlarm_}) {
        if (parser.values(*once).size() > 1)
            return QStringLiteral("--%1 задано більше одного разу").arg(once->names()[0]);
    }

    if (parser.isSet(mqtt_)) {
        QString why;
        // The address is only checked here; its text is kept as given.
        if (!MqttUrl::parse(parser.value(mqtt_), &why))
            return why;
        if (parser.isSet(mqttCa_) &&
            !parser.value(mqtt_).startsWith(QStringLiteral("mqtts://"), Qt::CaseInsensitive))
            return QStringLiteral("--mqtt-ca має сенс лише з адресою mqtts:// (з TLS); з mqtt:// "
                                  "з'єднання йде без шифрування");
        options.mqttUrl = parser.value(mqtt_);
        // An option not given reads as an empty string, so an empty CA, user or password file
        // stands for "not set".
        options.mqttCaFile = parser.value(mqttCa_);
        options.mqttUser = parser.value(mqttUser_);
        options.mqttPasswordFile = parser.value(mqttPasswordFile_);
    } else {
        // Without --mqtt, its companions are refused rather than ignored.
        for (const QCommandLineOption* needsMqtt : {&mqttCa_, &mqttUser_, &mqttPasswordFile_}) {
            if (parser.isSet(*needsMqtt))
                return QStringLiteral("--%1 має сенс лише з --mqtt").arg(needsMqtt->names()[0]);
        }
    }

    AlarmLimits& limits = options.alarmLimits;
    // Each limit is written through its pointer before it is checked, so a refused value leaves
    // that limit empty as the mistake is returned.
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
        // Only a value that parsed replaces the limits' own hysteresis.
        limits.hysteresis = *value;
    }
    for (const auto& [option, spell] : {std::pair{&alarmSilent_, &limits.silentAfter},
                                        std::pair{&alarmNoTarget_, &limits.noTargetAfter}}) {
        if (!parser.isSet(*option))
            continue;
        // Whole seconds, or a duration as --for takes it (90s, 5m).
        const QString text = parser.value(*option);
        bool plain = false;
        // Traces: --alarm-silent 90 is a plain 90 s. 5m fails toInt and goes to DurationText as
        // 300 s. 0 and -5 parse as plain but fall below one second and are refused, as is anything
        // longer than longestSpell.
        const int n = text.toInt(&plain);
        const auto value =
            plain ? std::optional(std::chrono::seconds(n)) : DurationText::parse(text);
        if (!value || value->count() < 1 || *value > AlarmLimits::longestSpell)
            return QStringLiteral("--%1 потребує цілого числа секунд від 1 до %2, а не «%3»")
                .arg(option->names()[0])
                .arg(AlarmLimits::longestSpell.count())
                .arg(text);
        *spell = *value;
    }
    // The limits' own check runs only once all of them are read, so it sees them together.
    if (!limits.problem().isEmpty())
        return limits.problem();
    // The hysteresis is of the limits and of the deviation from a reference run (vezha-record's
    // --max-deviation).
    if (parser.isSet(hysteresis_) && !limits.any() && !options.maxDeviation)
        return QStringLiteral("--hysteresis має сенс лише з --high, --low або --max-deviation");
    // The program hears every alarm: the rate's (vezha-record's --max-rate), the spells' and the
    // deviation's too.
    if (parser.isSet(onAlarm_) && !limits.anyAlarm() && !options.maxDeviation)
        return QStringLiteral("--on-alarm має сенс лише з --high, --low, --max-rate, "
                              "--alarm-silent, --alarm-no-target або --max-deviation");
    // --on-alarm= gives an empty value, which is stored and then refused.
    if (parser.isSet(onAlarm_)) {
        options.onAlarm = parser.value(onAlarm_);
        if (options.onAlarm.isEmpty())
            return QStringLiteral("--on-alarm потребує шляху до програми");
    }
    // An empty text means every option was read.
    return {};
}

} // namespace vezha
