#include "RecordCommandLine.h"

#include "MqttUrl.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <string>

namespace vezha {
namespace {

using namespace std::chrono_literals;
using Existing = RecordOptions::Existing;

RecordCommandLine::Outcome parse(QStringList arguments) {
    arguments.prepend(QStringLiteral("vezha-record"));
    return RecordCommandLine::parse(arguments, QStringLiteral("2.1.0"));
}

TEST(RecordCommandLine, defaultsAreThoseOfTheProgram) {
    const auto outcome = parse({"night"});
    ASSERT_TRUE(outcome.options);
    EXPECT_EQ(outcome.options->port, "COM1");
    EXPECT_EQ(outcome.options->device, "");
    EXPECT_EQ(outcome.options->interval, 1s);
    EXPECT_EQ(outcome.options->existing, Existing::Refuse);
    EXPECT_FALSE(outcome.options->count || outcome.options->running);
    EXPECT_EQ(outcome.options->baseName, "night");
}

TEST(RecordCommandLine, readsEveryOption) {
    auto outcome = parse({"--port", "com3", "--interval", "5m", "--continue", "--count", "12",
                          "/data/Дані 15.12.2026"});
    ASSERT_TRUE(outcome.options) << outcome.text;
    EXPECT_EQ(outcome.options->port, "COM3");
    EXPECT_EQ(outcome.options->portLabel(), "COM3");
    EXPECT_EQ(outcome.options->interval, 5min);
    EXPECT_EQ(outcome.options->existing, Existing::Continue);
    EXPECT_EQ(outcome.options->count, 12);
    EXPECT_EQ(outcome.options->baseName, "/data/Дані 15.12.2026");

    outcome = parse({"--device=/dev/ttyUSB0", "--overwrite", "--for", "8h", "run"});
    ASSERT_TRUE(outcome.options) << outcome.text;
    EXPECT_EQ(outcome.options->portLabel(), "/dev/ttyUSB0");
    EXPECT_EQ(outcome.options->existing, Existing::Overwrite);
    EXPECT_EQ(outcome.options->running, 8h);
}

TEST(RecordCommandLine, readsTheBrokerAndItsTopic) {
    const auto outcome = parse({"--mqtt", "mqtts://broker.lan/plant/furnace-3/", "--mqtt-user",
                                "vezha", "--mqtt-password-file", "/etc/vezha/pw", "night"});
    ASSERT_TRUE(outcome.options) << outcome.text;
    EXPECT_EQ(outcome.options->mqttUser, "vezha");
    EXPECT_EQ(outcome.options->mqttPasswordFile, "/etc/vezha/pw");
    const auto url = MqttUrl::parse(outcome.options->mqttUrl, nullptr);
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->tls);
    EXPECT_EQ(url->host, "broker.lan");
    EXPECT_EQ(url->port, 8883);
    EXPECT_EQ(url->topic, "plant/furnace-3");
    EXPECT_EQ(MqttUrl::parse("mqtt://[::1]:1884/a", nullptr)->brokerText(), "[::1]:1884");
}

TEST(RecordCommandLine, readsTheAlarmLimitsAndTheProgramToRun) {
    auto outcome = parse({"night"});
    ASSERT_TRUE(outcome.options);
    EXPECT_FALSE(outcome.options->alarmLimits.any());
    EXPECT_TRUE(outcome.options->onAlarm.isEmpty());

    outcome = parse({"--high", "1500", "--low", "600", "--hysteresis", "0", "--on-alarm",
                     "/usr/local/bin/furnace-alarm", "night"});
    ASSERT_TRUE(outcome.options) << outcome.text;
    const AlarmLimits& limits = outcome.options->alarmLimits;
    EXPECT_EQ(limits.high, 1500);
    EXPECT_EQ(limits.low, 600);
    EXPECT_EQ(limits.hysteresis, 0);
    EXPECT_FALSE(limits.sound); // nothing to beep with
    EXPECT_EQ(outcome.options->onAlarm, "/usr/local/bin/furnace-alarm");

    outcome = parse({"--low", "600", "night"});
    ASSERT_TRUE(outcome.options) << outcome.text;
    EXPECT_FALSE(outcome.options->alarmLimits.high);
    EXPECT_EQ(outcome.options->alarmLimits.hysteresis, AlarmLimits::defaultHysteresis);

    // The rate alone is an alarm of its own, a program may be told of it.
    outcome = parse({"--max-rate", "25", "--rate-window", "5m", "--on-alarm", "/bin/true", "a"});
    ASSERT_TRUE(outcome.options) << outcome.text;
    EXPECT_EQ(outcome.options->alarmLimits.maxRate, 25);
    EXPECT_EQ(outcome.options->alarmLimits.rateWindow, std::chrono::seconds(300));
    outcome = parse({"--max-rate", "25", "a"});
    ASSERT_TRUE(outcome.options) << outcome.text;
    EXPECT_EQ(outcome.options->alarmLimits.rateWindow, std::chrono::seconds(60));

    // So are the spells, in seconds or as a duration.
    outcome =
        parse({"--alarm-silent", "30", "--alarm-no-target", "2m", "--on-alarm", "/bin/true", "a"});
    ASSERT_TRUE(outcome.options) << outcome.text;
    EXPECT_EQ(outcome.options->alarmLimits.silentAfter, std::chrono::seconds(30));
    EXPECT_EQ(outcome.options->alarmLimits.noTargetAfter, std::chrono::seconds(120));
    EXPECT_FALSE(parse({"a"}).options->alarmLimits.silentAfter);

    // So is the deviation from a reference run, with the limits' hysteresis.
    outcome = parse({"--reference", "good.grf", "--max-deviation", "20", "--hysteresis", "3",
                     "--on-alarm", "/bin/true", "a"});
    ASSERT_TRUE(outcome.options) << outcome.text;
    EXPECT_EQ(outcome.options->referenceFile, "good.grf");
    EXPECT_EQ(outcome.options->maxDeviation, 20);
    EXPECT_EQ(outcome.options->alarmLimits.hysteresis, 3);
}

TEST(RecordCommandLine, helpAndVersionExitZeroWithTheirText) {
    auto outcome = parse({"--help"});
    EXPECT_FALSE(outcome.options);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.text.contains("--continue"));
    outcome = parse({"--version"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.text, "vezha-record 2.1.0\n");
}

struct Mistake {
    const char* name;
    QStringList arguments;
    const char* says; // part of the message
};
void PrintTo(const Mistake& m, std::ostream* out) {
    *out << m.name;
}

class RecordCommandLineMistake : public ::testing::TestWithParam<Mistake> {};

TEST_P(RecordCommandLineMistake, exitsTwoWithTheReasonAndTheUsage) {
    const auto outcome = parse(GetParam().arguments);
    EXPECT_FALSE(outcome.options);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_TRUE(outcome.text.contains(QString::fromUtf8(GetParam().says))) << outcome.text;
    EXPECT_TRUE(outcome.text.contains("Використання: vezha-record")) << outcome.text;
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, RecordCommandLineMistake,
    ::testing::Values(
        Mistake{"noBaseName", {}, "базової назви"}, Mistake{"twoBaseNames", {"a", "b"}, "a b"},
        Mistake{"unknownOption", {"--fast", "a"}, "fast"},
        Mistake{"intervalBelowASecond", {"--interval", "0s", "a"}, "0s"},
        Mistake{"intervalAboveFiftyMinutes", {"--interval", "50m1s", "a"}, "50m1s"},
        Mistake{"intervalWithoutUnit", {"--interval", "5", "a"}, "від 1s до 50m"},
        Mistake{"unknownPort", {"--port", "COM6", "a"}, "COM6"},
        Mistake{"portAndDevice", {"--port", "COM1", "--device", "/dev/ttyS0", "a"}, "--device"},
        Mistake{"continueAndOverwrite", {"--continue", "--overwrite", "a"}, "--overwrite"},
        Mistake{"countAndFor", {"--count", "5", "--for", "5m", "a"}, "--for"},
        Mistake{"countZero", {"--count", "0", "a"}, "«0»"},
        Mistake{"forZero", {"--for", "0s", "a"}, "«0s»"},
        Mistake{"intervalTwice", {"--interval", "1s", "--interval", "2s", "a"}, "--interval"},
        Mistake{"valueMissing", {"a", "--count"}, "count"},
        Mistake{"mqttOtherScheme", {"--mqtt", "http://broker/plant", "a"}, "mqtt://"},
        Mistake{"mqttWithoutTopic", {"--mqtt", "mqtt://broker:1883", "a"}, "немає теми"},
        Mistake{"mqttWildcardTopic", {"--mqtt", "mqtt://broker/plant/#", "a"}, "«#»"},
        Mistake{"mqttBadPort", {"--mqtt", "mqtt://broker:70000/plant", "a"}, "mqtt://"},
        // A password in the address would show in the process list.
        Mistake{
            "mqttPasswordInUrl", {"--mqtt", "mqtt://u:secret@broker/plant", "a"}, "--mqtt-user"},
        // The certificate would be silently unused: the connection would go unencrypted.
        Mistake{"mqttCaWithoutTls",
                {"--mqtt", "mqtt://broker/plant", "--mqtt-ca", "ca.pem", "a"},
                "лише з адресою mqtts://"},
        Mistake{"mqttUserWithoutMqtt", {"--mqtt-user", "vezha", "a"}, "лише з --mqtt"},
        Mistake{"highNotANumber", {"--high", "1500C", "a"}, "«1500C»"},
        Mistake{"lowNegative", {"--low", "-5", "a"}, "«-5»"},
        Mistake{"lowAboveHigh", {"--high", "600", "--low", "1500", "a"}, "нижчою за верхню"},
        Mistake{"bandsOverlap",
                {"--high", "1000", "--low", "990", "--hysteresis", "20", "a"},
                "(980 °C)"},
        Mistake{"hysteresisNegative", {"--high", "1500", "--hysteresis", "-1", "a"}, "«-1»"},
        Mistake{"hysteresisWithoutLimit",
                {"--hysteresis", "10", "a"},
                "--high, --low або --max-deviation"},
        Mistake{"onAlarmWithoutLimit", {"--on-alarm", "/bin/true", "a"}, "лише з --high, --low"},
        Mistake{"alarmSilentZero", {"--alarm-silent", "0", "a"}, "--alarm-silent потребує"},
        Mistake{"alarmSilentOverADay", {"--alarm-silent", "25h", "a"}, "«25h»"},
        Mistake{"alarmNoTargetNotANumber", {"--alarm-no-target", "5 с", "a"}, "«5 с»"},
        Mistake{"maxRateZero", {"--max-rate", "0", "a"}, "«0»"},
        Mistake{"maxRateNotANumber", {"--max-rate", "5/хв", "a"}, "«5/хв»"},
        Mistake{"rateWindowWithoutMaxRate", {"--rate-window", "1m", "a"}, "лише з --max-rate"},
        Mistake{"rateWindowTooShort", {"--max-rate", "5", "--rate-window", "9s", "a"}, "«9s»"},
        Mistake{"rateWindowTooLong", {"--max-rate", "5", "--rate-window", "11m", "a"}, "«11m»"},
        Mistake{"referenceWithoutMaxDeviation", {"--reference", "good.grf", "a"}, "лише разом"},
        Mistake{"maxDeviationWithoutReference", {"--max-deviation", "20", "a"}, "лише разом"},
        Mistake{
            "maxDeviationZero", {"--reference", "good.grf", "--max-deviation", "0", "a"}, "«0»"},
        // Names that name no file would write hidden ".txt" and ".grf" where none was meant.
        Mistake{"baseNameTheRoot", {"/"}, "це тека"},
        Mistake{"baseNameAFolder", {"logs/"}, "«logs/» — це тека"},
        Mistake{"baseNameOnlySpaces", {"   "}, "порожня"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vezha
