/*
 * Checks ComPortNames: the fixed list COM1 to COM5, the device each name opens, and the Windows
 * device spelling. On Posix, COMn maps to /dev/ttyS(n-1); on Windows, it maps to itself. A
 * non-empty VEZHA_COMn variable replaces only port n's device. A name outside the list maps to
 * nothing, and so does com1 on Posix.
 */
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

// name becomes the test's name; environment lists the variables to set and is empty for none.
struct PathCase {
    const char* name;
    ComPortNames::System system;
    std::vector<std::pair<QString, QString>> environment;
    QString comName;
    QString expected;
};

class ComPortPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ComPortPaths, MapsNameToDevice) {
    const PathCase& c = GetParam();
    // Starts empty rather than from the system, so only the case's own variables reach devicePath.
    QProcessEnvironment env;
    for (const auto& [key, value] : c.environment)
        env.insert(key, value);
    EXPECT_EQ(ComPortNames::devicePath(c.comName, env, c.system), c.expected);
}

constexpr auto posix = ComPortNames::System::Posix;
constexpr auto windows = ComPortNames::System::Windows;

// The names become test names, so each must be unique and made only of letters, digits and
// underscores. A variable for COM6 does not add a sixth port.
INSTANTIATE_TEST_SUITE_P(
    Systems, ComPortPaths,
    ::testing::Values(
        PathCase{"Com1IsFirstSerialPort", posix, {}, "COM1", "/dev/ttyS0"},
        PathCase{"Com5IsFifthSerialPort", posix, {}, "COM5", "/dev/ttyS4"},
        PathCase{"VariableOverridesItsPort",
                 posix,
                 {{"VEZHA_COM3", "/dev/pts/7"}},
                 "COM3",
                 "/dev/pts/7"},
        PathCase{"VariableOfAnotherPortIgnored",
                 posix,
                 {{"VEZHA_COM2", "/dev/pts/7"}},
                 "COM1",
                 "/dev/ttyS0"},
        PathCase{"EmptyVariableIgnored", posix, {{"VEZHA_COM2", ""}}, "COM2", "/dev/ttyS1"},
        PathCase{"NoNameNoDevice", posix, {}, "", ""},
        PathCase{"UnknownNameNoDevice", posix, {{"VEZHA_COM6", "/dev/pts/7"}}, "COM6", ""},
        PathCase{"NamesAreExact", posix, {}, "com1", ""},
        PathCase{"WindowsPortIsItself", windows, {}, "COM3", "COM3"},
        PathCase{
            "WindowsVariableGivesAHigherPort", windows, {{"VEZHA_COM3", "COM12"}}, "COM3", "COM12"},
        PathCase{"WindowsVariableInDeviceForm",
                 windows,
                 {{"VEZHA_COM1", "\\\\.\\COM10"}},
                 "COM1",
                 "\\\\.\\COM10"},
        PathCase{"WindowsVariableOfAnotherPortIgnored",
                 windows,
                 {{"VEZHA_COM2", "COM12"}},
                 "COM1",
                 "COM1"},
        PathCase{"WindowsEmptyVariableIgnored", windows, {{"VEZHA_COM4", ""}}, "COM4", "COM4"},
        PathCase{"WindowsUnknownNameNoDevice", windows, {{"VEZHA_COM6", "COM12"}}, "COM6", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The C++ literals double each backslash, so "\\\\.\\COM1" is \\.\COM1 when run.
class WindowsDeviceNames : public ::testing::TestWithParam<std::pair<QString, QString>> {};

// Both spellings a person may give to --device open the same port; a doubled prefix names none.
TEST_P(WindowsDeviceNames, GetTheDeviceFormOnce) {
    EXPECT_EQ(ComPortNames::windowsDeviceName(GetParam().first), GetParam().second);
}

// The prefix is added only when it is missing, and a name that already has it is kept as written,
// lower case included.
INSTANTIATE_TEST_SUITE_P(
    Spellings, WindowsDeviceNames,
    ::testing::Values(std::pair<QString, QString>{"COM1", "\\\\.\\COM1"},
                      std::pair<QString, QString>{"COM12", "\\\\.\\COM12"},
                      std::pair<QString, QString>{"\\\\.\\COM12", "\\\\.\\COM12"},
                      std::pair<QString, QString>{"\\\\.\\com3", "\\\\.\\com3"}));

} // namespace
} // namespace vezha
