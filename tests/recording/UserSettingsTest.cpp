// The window's settings kept in a file between runs, read back as a new run reads them.
#include "UserSettings.h"
#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vezha;
using namespace std::chrono_literals;

TEST(UserSettings, whatIsKeptIsReadBackAndTheCommandLineWins) {
    TempDir dir;
    const QString file = dir.file("settings.ini");
    AlarmLimits chosen;
    chosen.high = 1500;
    chosen.low = 600;
    chosen.hysteresis = 10;
    chosen.sound = false;
    chosen.silentAfter = 30s;
    chosen.noTargetAfter = 120s;
    {
        UserSettings settings(file);
        EXPECT_EQ(settings.limits(), AlarmLimits{}) << "nothing kept yet";
        EXPECT_FALSE(settings.rateWindow());
        settings.setLimits(chosen);
        settings.setRateWindow(300s);
    }
    const UserSettings again(file);
    EXPECT_EQ(again.limits(), chosen);
    EXPECT_EQ(again.rateWindow(), 300s);

    AlarmLimits commandLine;
    commandLine.high = 1400;
    AlarmLimits expected = chosen;
    expected.high = 1400;
    EXPECT_EQ(again.limits(commandLine), expected);
    // Kept limits that make no sense with the command line's give way to them whole.
    commandLine.high = 500;
    EXPECT_EQ(again.limits(commandLine), commandLine);

    // A limit switched off is kept as off, not as never set.
    AlarmLimits upperOnly;
    upperOnly.high = 1500;
    UserSettings(file).setLimits(upperOnly);
    AlarmLimits lowerGiven;
    lowerGiven.low = 600;
    AlarmLimits both = upperOnly;
    both.low = 600;
    EXPECT_EQ(UserSettings(file).limits(), upperOnly);
    EXPECT_EQ(UserSettings(file).limits(lowerGiven), both);
}

TEST(UserSettings, aFileEditedByHandIntoNonsenseIsAsIfNeverSet) {
    TempDir dir;
    const QString file = dir.file("settings.ini");
    QFile edited(file);
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    edited.write("[alarms]\nhigh=hot\nlow=99999\nsilentAfter=-3\n[graph]\nrateWindow=7\n");
    edited.close();
    const UserSettings settings(file);
    EXPECT_EQ(settings.limits(), AlarmLimits{});
    EXPECT_FALSE(settings.rateWindow());
}
