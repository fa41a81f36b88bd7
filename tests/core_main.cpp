#include <QCoreApplication>
#include <gtest/gtest.h>

// Serial ports and timers want an application object; the library never needs a window.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
