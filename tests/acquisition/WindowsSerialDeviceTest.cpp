// The Windows serial device where no port is needed; reading a real port under wine is the
// end-to-end check of scripts/windows-check.
#include "WindowsSerialDevice.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace vezha {
namespace {

TEST(WindowsSerialDevice, AMissingPortFailsWithTheSystemsReasonAndIsNotBusy) {
    WindowsSerialDevice device;
    const auto failure = device.open(QStringLiteral("COM239"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->devicePath, QStringLiteral("COM239"));
    EXPECT_FALSE(failure->reason.trimmed().isEmpty());
    EXPECT_FALSE(failure->busy);
    EXPECT_FALSE(failure->permissionDenied);
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.readByte(), std::nullopt);
}

TEST(WindowsSerialDevice, ClosingAClosedDeviceDoesNothing) {
    WindowsSerialDevice device;
    device.close();
    EXPECT_FALSE(device.isOpen());
}

} // namespace
} // namespace vezha
