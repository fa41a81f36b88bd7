// Data files that are not what they should be, opened through the session as the user opens
// them: each gives one clear error naming the file (and the line and its text where there is
// one, in the box itself), and the session goes on working: recording continues and a good file
// opens afterwards.

#include "QtPrinters.h"
#include "SessionRig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <system_error>
#include <vector>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vezha;

namespace {

enum class Kind { Bytes, Folder, Unreadable, Missing, Fifo, Device };

struct BadInput {
    std::string name;
    QByteArray bytes;
    int line;         // the line the error names; 0 for a file that cannot be read at all
    QString fragment; // a part of the details (line errors) or of the message (file errors)
    Kind kind = Kind::Bytes;
};

// The case's name, not its bytes, in test listings.
void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

QString reasonFor(int error) {
    return QString::fromStdString(std::system_category().message(error));
}

QByteArray record(const QByteArray& date, const QByteArray& time, const QByteArray& value) {
    return date + "\r\n" + time + "\r\n" + value + "\r\n";
}

const QByteArray kGoodRecord = record("14.12.2026", "10:00:00", "1");

std::vector<BadInput> cases() {
    std::vector<BadInput> c{
        {"oneLine", "14.12.2026\r\n", 2, "бракує часу"},
        {"binaryGarbage", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\x01", 19), 1,
         "неправильна дата"},
        {"tenMegabyteLineWithoutLineEnd", QByteArray(10 << 20, '1'), 1, "рядок задовгий"},
        // Too long is said first: a NUL far into such a line is never reached.
        {"longLineWithANulFarIn",
         kGoodRecord + QByteArray(2000, ' ') + QByteArray(1, '\0') + "\r\n", 4, "рядок задовгий"},
        {"longLineAfterARecord", kGoodRecord + QByteArray(5000, ' ') + "\r\n", 4,
         "рядок задовгий: понад 1000 символів"},
        // UTF-8 where Windows-1251 is expected: shown as the code page's letters.
        {"utf8Date", "15.12.2026 р.\r\n10:00:00\r\n1\r\n", 1, "неправильна дата"},
        {"invalidUtf8Value", kGoodRecord + record("14.12.2026", "10:00:01", "\xc3\x28"), 6,
         QStringLiteral("«Г(»")},
        // 0x98 is no character of the code page.
        {"undefinedByteInValue", kGoodRecord + record("14.12.2026", "10:00:01", "12\x98"), 6,
         "неправильне число"},
        // Named, and the text after it is not lost where the message is shown.
        {"nulInValue", kGoodRecord + record("14.12.2026", "10:00:01", QByteArray("1\0002", 3)), 6,
         "рядок містить нульовий байт (NUL)"},
        {"folder", "", 0, "це тека, а не файл", Kind::Folder},
        {"unreadable", kGoodRecord, 0, reasonFor(EACCES), Kind::Unreadable},
        {"vanished", "", 0, "немає такого файлу", Kind::Missing},
        // Neither may hold up the window: a pipe nobody writes to, a device without end.
        {"fifo", "", 0, "це не звичайний файл", Kind::Fifo},
        {"devZero", "", 0, "це не звичайний файл", Kind::Device},
    };
    int n = 0;
    for (const char* date : {"32.12.2026", "31.11.2026", "29.02.2025", "15.13.2026", "15.00.2026",
                             "00.12.2026", "15.12.0000", "15.12.20261", "15.12.-2026"})
        c.push_back({"dateOutOfRange" + std::to_string(++n), record(date, "10:00:00", "1"), 1,
                     QStringLiteral("«%1»").arg(date)});
    n = 0;
    for (const char* time : {"24:00:00", "23:60:00", "23:59:60", "-1:00:00", "99999:00:00"})
        c.push_back({"timeOutOfRange" + std::to_string(++n),
                     kGoodRecord + record("14.12.2026", time, "1"), 5,
                     QStringLiteral("«%1»").arg(time)});
    n = 0;
    for (const char* value : {"2147483648", "-2147483649", "99999999999999999999999999"})
        c.push_back({"valueBeyond32Bits" + std::to_string(++n),
                     record("14.12.2026", "10:00:00", value), 3,
                     QStringLiteral("«%1» — число поза межами 32 біт").arg(value)});
    return c;
}

class OpeningABadDataFile : public ::testing::TestWithParam<BadInput> {
protected:
    QTemporaryDir dir;
    SessionRig rig;

    void open(const QString& path) { rig.open(path); }
};

TEST_P(OpeningABadDataFile, givesOneClearErrorAndLeavesTheSessionWorking) {
    const BadInput& c = GetParam();
    if (c.kind == Kind::Unreadable && geteuid() == 0)
        GTEST_SKIP() << "runs as root, who may read any file";
    ASSERT_TRUE(rig.start(dir.filePath("run")));
    rig.tick(1001);

    const QString bad = dir.filePath("bad.grf");
    switch (c.kind) {
    case Kind::Bytes:
        ASSERT_TRUE(SessionRig::writeFile(bad, c.bytes));
        break;
    case Kind::Folder:
        ASSERT_TRUE(QDir().mkdir(bad));
        break;
    case Kind::Unreadable:
        ASSERT_TRUE(SessionRig::writeFile(bad, c.bytes));
        ASSERT_TRUE(QFile::setPermissions(bad, QFile::WriteOwner));
        break;
    case Kind::Missing:
        break;
    case Kind::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0) << std::strerror(errno);
        break;
    case Kind::Device:
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), bad));
        break;
    }
    // Should opening the pipe wait for a writer, one comes after a while, so that the test ends
    // (and fails: the pipe then reads as an empty file).
    std::jthread unblock;
    if (c.kind == Kind::Fifo) {
        unblock = std::jthread([bad](std::stop_token stop) {
            for (int i = 0; i < 50 && !stop.stop_requested(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const int fd = ::open(QFile::encodeName(bad).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
    }
    open(bad);
    unblock = {};

    ASSERT_EQ(rig.errors(), 1);
    const QString text = rig.prompts.asked.last();
    const QString details = rig.prompts.errorDetails.last();
    const qsizetype nameAt =
        std::max(text.indexOf(QStringLiteral("«%1»").arg(bad)),
                 text.indexOf(QStringLiteral("«%1»").arg(QDir::toNativeSeparators(bad))));
    EXPECT_GE(nameAt, 0) << text;
    if (c.line > 0) {
        // The line and what is wrong with it stand in the box itself, after the file's name.
        const QString where = QStringLiteral("\nРядок %1: ").arg(c.line);
        const qsizetype lineAt = text.indexOf(where);
        ASSERT_GT(lineAt, nameAt) << text;
        EXPECT_TRUE(text.sliced(lineAt).contains(c.fragment)) << text;
    } else {
        EXPECT_TRUE(text.contains(c.fragment)) << text;
    }
    // A box must stay readable whatever the file holds.
    EXPECT_LT(text.size() + details.size(), 400);
    EXPECT_FALSE(rig.display.lines().contains(QString(31, '-')));

    // Recording goes on into the session's own files.
    rig.tick(1002);
    EXPECT_EQ(rig.errors(), 1);
    EXPECT_TRUE(SessionRig::bytesOf(dir.filePath("run.grf")).endsWith("10:00:02\r\n1002\r\n"));

    // And the next file opens as usual, the limits of a value included.
    const QString good = dir.filePath("good.grf");
    ASSERT_TRUE(SessionRig::writeFile(good, record("14.12.2026", "10:00:00", "2147483647") +
                                                record("15.12.2026", "10:00:01", "-2147483648")));
    open(good);
    EXPECT_EQ(rig.errors(), 1);
    EXPECT_EQ(
        rig.display.lines(),
        (QStringList{"------- 14.12.2026 -------", "  Час             Темп", " виміру            C",
                     "10:00:00   -   2147483647", "------- 15.12.2026 -------",
                     "10:00:01   -   -2147483648", QString(31, '-')}));
    EXPECT_EQ(rig.graph.count(), 2);
}

INSTANTIATE_TEST_SUITE_P(DataFile, OpeningABadDataFile, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
