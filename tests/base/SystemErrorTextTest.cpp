// The system's reasons reach the user in Ukrainian: the errno values a user meets, and the
// English words Qt puts on files and serial ports.

#include "SystemErrorText.h"
#include "FileError.h"
#include "PortErrorText.h"
#include "SerialDevice.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <system_error>

#include <cerrno>

using namespace vezha;

namespace {

bool hasLatinLetters(const QString& text) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return text.contains(latin);
}

#ifndef Q_OS_WIN // errno values; Windows words its reasons by its own codes

QString systemWords(int code) {
    return QString::fromStdString(std::system_category().message(code));
}

class UkrainianReason : public ::testing::TestWithParam<int> {};

TEST_P(UkrainianReason, replacesTheSystemsWordsInFileAndPortMessages) {
    const int code = GetParam();
    const auto text = SystemErrorText::ofCode(code);
    ASSERT_TRUE(text.has_value());
    EXPECT_FALSE(hasLatinLetters(*text)) << text->toStdString();

    for (const auto operation : {FileError::Operation::Read, FileError::Operation::Write}) {
        const QString reason = FileError::of(operation, "/tmp/night.grf", systemWords(code)).reason;
        EXPECT_FALSE(hasLatinLetters(reason)) << reason.toStdString();
        EXPECT_EQ(FileError::ofCode(operation, "/tmp/night.grf", code).reason, reason);
    }
    const QString details = PortErrorText::details(OpenFailure{"/dev/ttyS0", systemWords(code)});
    EXPECT_FALSE(hasLatinLetters(details.section('\n', 1, 1))) << details.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Errno, UkrainianReason,
                         ::testing::Values(ENOENT, EACCES, EPERM, ENOSPC, EROFS, EISDIR, ENOTDIR,
                                           EBUSY, EIO, ENXIO, ELOOP, EEXIST));

#endif

TEST(UkrainianReason, qtsOwnWordsForFilesAndPortsAreSaidInUkrainian) {
    for (const char* words : {"(The connection was lost.)", "(Unknown error.)", "Unknown error",
                              "No such file or directory", "execve: Permission denied"}) {
        const QString details = PortErrorText::details(OpenFailure{"/dev/ttyUSB0", words});
        EXPECT_FALSE(hasLatinLetters(details.section('\n', 1, 1))) << details.toStdString();
    }
    // A reason nobody knows stays as it was given: it is all there is to say.
    EXPECT_EQ(SystemErrorText::inUkrainian("E42: the flux capacitor"), "E42: the flux capacitor");
}

} // namespace
