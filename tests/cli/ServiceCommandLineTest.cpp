#include "ServiceCommandLine.h"

#include "RecordOptions.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace vezha {
namespace {

struct ParseCase {
    QStringList arguments; // after the program's name
    QString name;
    QStringList recordArguments; // after the program's name
    QString error;               // a part of the message; empty when none
};

class ServiceCommandLineParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ServiceCommandLineParse, takesTheServiceOutOfTheRecordersOptions) {
    const ParseCase& c = GetParam();
    const auto outcome =
        ServiceCommandLine::parse(QStringList{QStringLiteral("vezha-record")} + c.arguments);
    if (!c.error.isEmpty()) {
        EXPECT_TRUE(outcome.error.contains(c.error)) << outcome.error;
        return;
    }
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.name, c.name);
    EXPECT_EQ(outcome.recordArguments,
              QStringList{QStringLiteral("vezha-record")} + c.recordArguments);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceCommandLineParse,
    testing::Values(
        ParseCase{{"--port", "COM3", "C:/Вежа/Піч"}, "", {"--port", "COM3", "C:/Вежа/Піч"}, ""},
        ParseCase{{"--service", "vezha-pich3", "--port", "COM3", "C:/Вежа/Піч"},
                  "vezha-pich3",
                  {"--port", "COM3", "C:/Вежа/Піч"},
                  ""},
        // Where `sc create` users put it: anywhere, in either form; a space in the name.
        ParseCase{{"--interval", "5s", "--service=Піч 3", "C:/Вежа/Піч"},
                  "Піч 3",
                  {"--interval", "5s", "C:/Вежа/Піч"},
                  ""},
        // A base name after "--" stays one, even when it reads like the option.
        ParseCase{{"--", "--service"}, "", {"--", "--service"}, ""},
        ParseCase{{"C:/Вежа/Піч", "--service"}, "", {}, "потребує імені служби"},
        ParseCase{{"--service=", "C:/Вежа/Піч"}, "", {}, "потребує імені служби"},
        ParseCase{{"--service", "a", "--service", "b", "x"}, "", {}, "більше одного разу"},
        ParseCase{{"--service", "піч\\3", "x"}, "", {}, "містить «\\»"},
        ParseCase{{"--service", "піч:3", "x"}, "", {}, "містить «:»"},
        ParseCase{{"--service", "піч\t3", "x"}, "", {}, "керівний знак"},
        ParseCase{{"--service", "піч.", "x"}, "", {}, "крапкою"},
        ParseCase{{"--service", QString(81, QLatin1Char('a')), "x"}, "", {}, "задовге"}));

// A full path where the tests run.
#ifdef Q_OS_WIN
const QString folder = QStringLiteral("C:/Вежа");
#else
const QString folder = QStringLiteral("/srv/vezha");
#endif

TEST(ServiceCommandLine, wantsFullPathsForWhatTheServiceOpens) {
    const auto with = [](auto set) {
        RecordOptions options;
        options.baseName = folder + QStringLiteral("/Піч 3");
        set(options);
        return ServiceCommandLine::problem(options);
    };
    EXPECT_EQ(with([](RecordOptions&) {}), "");
    // A program without a folder is looked for in PATH.
    EXPECT_EQ(with([](RecordOptions& o) { o.onAlarm = QStringLiteral("notify.exe"); }), "");

    EXPECT_TRUE(with([](RecordOptions& o) {
                    o.baseName = QStringLiteral("Піч 3");
                }).contains("базова назва «Піч 3» неповна"));
    EXPECT_TRUE(with([](RecordOptions& o) {
                    o.onAlarm = QStringLiteral("tools\\notify.exe");
                }).contains("--on-alarm"));
    EXPECT_TRUE(with([](RecordOptions& o) {
                    o.referenceFile = QStringLiteral("good.grf");
                }).contains("--reference «good.grf»"));
    EXPECT_TRUE(with([](RecordOptions& o) {
                    o.mqttPasswordFile = QStringLiteral("pw");
                }).contains("--mqtt-password-file"));
}

TEST(ServiceCommandLine, keepsItsLogBesideTheSession) {
    RecordOptions options;
    options.baseName = folder + QStringLiteral("/Піч 3");
    EXPECT_EQ(ServiceCommandLine::logFile(QStringLiteral("vezha-pich3"), options),
              folder + QStringLiteral("/vezha-pich3.log"));
}

} // namespace
} // namespace vezha
