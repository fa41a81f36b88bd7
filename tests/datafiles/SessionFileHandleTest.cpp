// What stands under a session file's name that is no regular file of the session's own: a pipe, a
// device, a link, another file put there while recording. Nothing waits on it, nothing is written
// through it, and the session says so.

#include "SessionFileHandle.h"
#include "Cp1251Bytes.h"
#include "DateSeparatorRule.h"
#include "QtPrinters.h"
#include "RegularFile.h"
#include "SessionFiles.h"
#include "SessionRig.h"
#include "TempDir.h"
#include "TextFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace vezha;

namespace {

enum class Special { Pipe, Device };

struct SpecialAtAName {
    const char* name;
    Special kind;
    const char* suffix;
    enum { WindowYes, Overwrite, Continue } how;
};
void PrintTo(const SpecialAtAName& s, std::ostream* out) {
    *out << s.name;
}

bool make(Special kind, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (kind == Special::Pipe)
        return ::mkfifo(name.constData(), 0666) == 0;
    return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0; // as /dev/null
}

bool isStill(Special kind, const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
           (kind == Special::Pipe ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode));
}

class SpecialFileAtASessionName : public ::testing::TestWithParam<SpecialAtAName> {
protected:
    TempDir dir;
    QString base = dir.file("night");
};

// Opening a pipe for writing would wait for a reader for ever, out of reach of any signal; a
// device would take the readings into nowhere.
TEST_P(SpecialFileAtASessionName, isRefusedAtOnceAndLeftAsItIs) {
    const SpecialAtAName& s = GetParam();
    if (s.kind == Special::Device && ::geteuid() != 0)
        GTEST_SKIP() << "making a device node needs root";
    const QString special = base + s.suffix;
    const QString other = base + (QString(s.suffix) == ".txt" ? ".grf" : ".txt");
    ASSERT_TRUE(make(s.kind, special));

    std::optional<FileError> failure;
    if (s.how == SpecialAtAName::WindowYes) {
        SessionRig rig;
        rig.prompts.warningAnswers.enqueue(true); // "Так": overwrite them
        EXPECT_FALSE(rig.start(base));
        ASSERT_EQ(rig.errors(), 1);
        EXPECT_TRUE(rig.prompts.asked.last().contains(QDir::toNativeSeparators(special)))
            << rig.prompts.asked.last();
        EXPECT_TRUE(rig.prompts.asked.last().contains(RegularFile::notRegularText()))
            << rig.prompts.asked.last();
        EXPECT_FALSE(rig.loop.isReading());
    } else {
        DateSeparatorRule rule;
        TextFormats formats{LocaleFormats{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule};
        SessionFiles files(formats);
        const QDate day(2026, 12, 16);
        failure =
            s.how == SpecialAtAName::Continue ? files.resume(base, day) : files.create(base, day);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->fileName, special);
        EXPECT_EQ(failure->reason, RegularFile::notRegularText());
    }
    EXPECT_TRUE(isStill(s.kind, special));
    EXPECT_FALSE(QFileInfo::exists(other)) << "left behind by a start that failed";
}

INSTANTIATE_TEST_SUITE_P(
    Specials, SpecialFileAtASessionName,
    ::testing::Values(
        SpecialAtAName{"pipeAtTheDataFileOnYes", Special::Pipe, ".grf", SpecialAtAName::WindowYes},
        SpecialAtAName{"pipeAtTheLogOnYes", Special::Pipe, ".txt", SpecialAtAName::WindowYes},
        SpecialAtAName{"deviceAtTheDataFileOnYes", Special::Device, ".grf",
                       SpecialAtAName::WindowYes},
        SpecialAtAName{"pipeAtTheDataFileOverwritten", Special::Pipe, ".grf",
                       SpecialAtAName::Overwrite},
        SpecialAtAName{"deviceAtTheLogOverwritten", Special::Device, ".txt",
                       SpecialAtAName::Overwrite},
        SpecialAtAName{"pipeAtTheDataFileContinued", Special::Pipe, ".grf",
                       SpecialAtAName::Continue},
        SpecialAtAName{"pipeAtTheLogContinued", Special::Pipe, ".txt", SpecialAtAName::Continue},
        SpecialAtAName{"deviceAtTheDataFileContinued", Special::Device, ".grf",
                       SpecialAtAName::Continue}),
    [](const auto& info) { return std::string(info.param.name); });

// Something else put under a session file's name while recording: the session's file moved
// aside and another file, or a link, in its place. Nothing is written into it; the readings go
// on into the list and the graph, in neither file; once the session's own file is back under
// its name, both files take the readings again.
struct Replacement {
    const char* name;
    const char* suffix;
    bool link; // else another regular file
};
void PrintTo(const Replacement& r, std::ostream* out) {
    *out << r.name;
}

class SessionFileReplacedWhileRecording : public ::testing::TestWithParam<Replacement> {
protected:
    TempDir dir;
    QString base = dir.file("night");
};

TEST_P(SessionFileReplacedWhileRecording, isNotWrittenToAndRecordingResumesWhenItIsBack) {
    const Replacement& r = GetParam();
    const QString name = base + r.suffix;
    const QString aside = dir.file("aside");
    const QString planted = dir.file("planted");
    const QByteArray plantedBytes = "another file, which must stay as it is\r\n";
    ASSERT_TRUE(SessionRig::writeFile(planted, plantedBytes));

    SessionRig rig;
    ASSERT_TRUE(rig.start(base));
    rig.tick(1001);
    ASSERT_TRUE(QFile::rename(name, aside));
    ASSERT_TRUE(r.link ? QFile::link(planted, name) : QFile::copy(planted, name));
    rig.tick(1002);
    rig.tick(1003);
    EXPECT_EQ(rig.errors(), 1);
    EXPECT_TRUE(rig.prompts.asked.last().contains(QDir::toNativeSeparators(name)))
        << rig.prompts.asked.last();
    EXPECT_TRUE(rig.prompts.errorDetails.last().contains(SessionFiles::inNeitherFileText()));
    EXPECT_EQ(rig.graph.count(), 3);
    EXPECT_EQ(SessionRig::bytesOf(planted), plantedBytes);
    EXPECT_EQ(SessionRig::bytesOf(name), plantedBytes);

    ASSERT_TRUE(QFile::remove(name));
    ASSERT_TRUE(QFile::rename(aside, name));
    rig.tick(1004);
    EXPECT_EQ(rig.errors(), 1);
    EXPECT_EQ(SessionRig::bytesOf(base + ".grf"),
              cp1251({"15.12.2026", "10:00:01", "1001", "15.12.2026", "10:00:04", "1004"}));
    EXPECT_TRUE(SessionRig::bytesOf(base + ".txt")
                    .endsWith(cp1251({"10:00:01   -   1001", "10:00:04   -   1004"})));
    EXPECT_EQ(SessionRig::bytesOf(planted), plantedBytes);
}

INSTANTIATE_TEST_SUITE_P(Replacements, SessionFileReplacedWhileRecording,
                         ::testing::Values(Replacement{"anotherDataFile", ".grf", false},
                                           Replacement{"anotherLog", ".txt", false},
                                           Replacement{"aLinkAtTheDataFile", ".grf", true},
                                           Replacement{"aLinkAtTheLog", ".txt", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
