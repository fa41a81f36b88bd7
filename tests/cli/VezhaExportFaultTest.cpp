// vezha-export given what is no data file, or an output it cannot write: an answer at once, in
// Ukrainian, and nothing written or left behind. Needs a Linux file system: pipes, devices, tmpfs.
#include "Cp1251Bytes.h"
#include "QtPrinters.h"
#include "SmallDisk.h"
#include "VezhaExportRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class VezhaExportFault : public VezhaExportFiles {};

// Whatever is wrong with the file, the answer comes at once, on standard error, in Ukrainian,
// and nothing is written. A pipe nobody writes to and a device without end included.
struct BadSource {
    const char* name;
    std::function<QString(const QDir&)> make; // the path given
    QString said;                             // after "PATH"
};

void PrintTo(const BadSource& c, std::ostream* os) {
    *os << c.name;
}

class VezhaExportOfABadSource : public VezhaExportFault,
                                public ::testing::WithParamInterface<BadSource> {};

TEST_P(VezhaExportOfABadSource, isRefusedAtOnceWithTheReason) {
    const QString path = GetParam().make(QDir(dir.path()));
    ASSERT_FALSE(path.isEmpty());
    const QString out = dir.filePath("out.csv");
    for (const QStringList& arguments : {QStringList{path}, QStringList{path, "-o", out}}) {
        const Outcome r = run(arguments, 5000);
        EXPECT_EQ(r.exitCode, 1) << "no answer, or the wrong one, for " << arguments.join(' ');
        EXPECT_EQ(QString::fromUtf8(r.err), path + GetParam().said) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(QFile::exists(out));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, VezhaExportOfABadSource,
    ::testing::Values(BadSource{"missing", [](const QDir& d) { return d.filePath("missing.grf"); },
                                ": немає такого файлу\n"},
                      BadSource{"folder", [](const QDir& d) { return d.path(); },
                                ": це тека, а не файл\n"},
                      BadSource{"fifo",
                                [](const QDir& d) {
                                    const QString path = d.filePath("pipe.grf");
                                    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0
                                               ? path
                                               : QString();
                                },
                                ": це не звичайний файл (пристрій або канал)\n"},
                      BadSource{"devZero", [](const QDir&) { return QStringLiteral("/dev/zero"); },
                                ": це не звичайний файл (пристрій або канал)\n"},
                      // The whole line is said, past a NUL in it.
                      BadSource{"nulInAValue",
                                [](const QDir& d) {
                                    QFile f(d.filePath("nul.grf"));
                                    f.open(QIODevice::WriteOnly);
                                    f.write(QByteArray("14.12.26\r\n09:00:00\r\n1\0002\r\n", 24));
                                    return f.fileName();
                                },
                                ":3: рядок містить нульовий байт (NUL)\n"},
                      BadSource{"aLineLongerThanAnyOfVezhas",
                                [](const QDir& d) {
                                    QFile f(d.filePath("long.grf"));
                                    f.open(QIODevice::WriteOnly);
                                    f.write("14.12.26\r\n09:00:00\r\n1\r\n14.12.26\r\n" +
                                            QByteArray(50 << 20, '9'));
                                    return f.fileName();
                                },
                                ":5: рядок задовгий: понад 1000 символів\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where OUT.csv cannot be written, the reason is said in Ukrainian and nothing is left behind.
TEST_F(VezhaExportFault, anOutputThatCannotBeWrittenIsNamedWithTheReason) {
    const QString file = write("one.grf", cp1251({"14.12.26", "09:00:00", "1"}));
    const struct {
        QString out;
        const char* reason;
    } cases[] = {{dir.filePath("no such folder/out.csv"), "немає такої теки"},
                 {dir.filePath(QString(300, u'a') + ".csv"), "ім'я файлу задовге"}};
    for (const auto& c : cases) {
        const Outcome r = run({file, "-o", c.out});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(QString::fromUtf8(r.err),
                  QStringLiteral("Не вдалося записати файл «%1»: %2\n").arg(c.out, c.reason));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"one.grf"});
}

// Renaming a finished file over a pipe or a device would replace it by a plain file, and a
// followed file's rows would never end in one: refused, with or without --follow.
TEST_F(VezhaExportFault, anOutputThatIsNoRegularFileIsRefusedAndLeftAsItWas) {
    const QString file = write("one.grf", cp1251({"14.12.26", "09:00:00", "1"}));
    const QString pipe = dir.filePath("pipe.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        QString out;
        const char* reason;
    } cases[] = {{pipe, "це не звичайний файл (пристрій або канал)"},
                 {dir.path(), "це тека, а не файл"}};
    for (const auto& c : cases) {
        for (const QStringList& follow : {QStringList{}, QStringList{"--follow"}}) {
            const Outcome r = run(follow + QStringList{file, "-o", c.out}, 5000);
            EXPECT_EQ(r.exitCode, 1) << follow.join("").toStdString();
            EXPECT_EQ(QString::fromUtf8(r.err),
                      QStringLiteral("Не вдалося записати файл «%1»: %2\n").arg(c.out, c.reason));
        }
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"one.grf"});
}

// A full disk: exit 1 with the reason, the old OUT.csv byte for byte, no temporary file.
TEST_F(VezhaExportFault, aFullDiskLeavesTheOldOutputAsItWas) {
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason();
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines << "14.12.26" << QTime(0, 0).addSecs(i).toString("HH:mm:ss") << QString::number(i);
    const QString file = write("many.grf", cp1251(lines));
    const QByteArray old = "datetime,temperature_c\r\n2026-01-01T00:00:00,1\r\n";
    ASSERT_TRUE(disk.fillAround("old.csv", old));
    const Outcome r = run({file, "-o", disk.file("old.csv")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(r.err),
              QStringLiteral("Не вдалося записати файл «%1»: на диску немає місця\n")
                  .arg(disk.file("old.csv")));
    QFile kept(disk.file("old.csv"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old);
    EXPECT_EQ(disk.files(), QStringList{"old.csv"});
}

// An output that is the data file itself, by its own name or another, would be destroyed by the
// CSV written over it: refused with exit code 2, the data file untouched, with and without
// --follow.
TEST_F(VezhaExportFault, anOutputThatIsTheInputIsRefusedAndTheInputKept) {
    const QByteArray bytes = cp1251({"14.12.26", "09:00:00", "1"});
    const QString file = write("one.grf", bytes);
    const QString hard = dir.filePath("hard.csv");
    const QString symbolic = dir.filePath("symbolic.csv");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_TRUE(QFile::link(file, symbolic));
    for (const QString& out : {file, hard, symbolic}) {
        for (const bool follow : {false, true}) {
            SCOPED_TRACE((out + (follow ? " --follow" : "")).toStdString());
            QStringList arguments{file, "-o", out};
            if (follow)
                arguments << "--follow";
            const Outcome r = run(arguments, 5000);
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("це той самий файл")))
                << r.err.toStdString();
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), bytes);
        }
    }
    EXPECT_TRUE(QFileInfo(symbolic).isSymLink());
}

} // namespace
