#include "ComPortNames.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vezha {
namespace {

TEST(ComPortNames, OffersCom1ToCom5InOrder) {
    EXPECT_EQ(ComPortNames::all(), (QStringList{"COM1", "COM2", "COM3", "COM4", "COM5"}));
}

struct PathCase {
    const char* name;
    std::vector<std::pair<QString, QString>> environment;
    QString comName;
    QString expected;
};

class ComPortPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ComPortPaths, MapsNameToDevice) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows opens the port names themselves";
#endif
    const PathCase& c = GetParam();
    QProcessEnvironment env;
    for (const auto& [key, value] : c.environment)
        env.insert(key, value);
    EXPECT_EQ(ComPortNames::devicePath(c.comName, env), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Linux, ComPortPaths,
    ::testing::Values(
        PathCase{"Com1IsFirstSerialPort", {}, "COM1", "/dev/ttyS0"},
        PathCase{"Com5IsFifthSerialPort", {}, "COM5", "/dev/ttyS4"},
        PathCase{"VariableOverridesItsPort", {{"VEZHA_COM3", "/dev/pts/7"}}, "COM3", "/dev/pts/7"},
        PathCase{
            "VariableOfAnotherPortIgnored", {{"VEZHA_COM2", "/dev/pts/7"}}, "COM1", "/dev/ttyS0"},
        PathCase{"EmptyVariableIgnored", {{"VEZHA_COM2", ""}}, "COM2", "/dev/ttyS1"},
        PathCase{"NoNameNoDevice", {}, "", ""},
        PathCase{"UnknownNameNoDevice", {{"VEZHA_COM6", "/dev/pts/7"}}, "COM6", ""},
        PathCase{"NamesAreExact", {}, "com1", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vezha
