#include "ServiceLog.h"

#include "QtPrinters.h"
#include "TempDir.h"

#include <QDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace vezha {
namespace {

using Lines = std::vector<std::pair<QString, bool>>;

QByteArray contents(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// What the status output writes in pieces reaches the event log as whole lines, and the file
// keeps what an earlier run of the service wrote.
TEST(ServiceLog, appendsAndHandsOnWholeLines) {
    const TempDir dir;
    const QString name = dir.file(QStringLiteral("vezha-pich3.log"));
    {
        QFile earlier(name);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier run\n");
    }
    Lines lines;
    ServiceLog log(name,
                   [&lines](const QString& line, bool error) { lines.emplace_back(line, error); });
    ASSERT_EQ(log.openFile(), "");
    log.write(QStringLiteral("16.12.2026 14:00:01  Запис").toUtf8());
    log.write(QStringLiteral(" іде\n\nПорт").toUtf8());
    log.write(QStringLiteral(" утрачено\n").toUtf8());
    log.error(QStringLiteral("не вдалося записати файл"));

    EXPECT_EQ(lines, (Lines{{"16.12.2026 14:00:01  Запис іде", false},
                            {"Порт утрачено", false},
                            {"не вдалося записати файл", true}}));
    // The lines it wrote end as text files end on the system: CR LF on Windows.
    QString written = QStringLiteral("16.12.2026 14:00:01  Запис іде\n\nПорт утрачено\nне вдалося "
                                     "записати файл\n");
#ifdef Q_OS_WIN
    written.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
#endif
    EXPECT_EQ(QString::fromUtf8(contents(name)), QStringLiteral("earlier run\n") + written);
}

TEST(ServiceLog, makesTheFileOnTheServicesFirstRun) {
    const TempDir dir;
    const QString name = dir.file(QStringLiteral("vezha-pich3.log"));
    ServiceLog log(name, {});
    ASSERT_EQ(log.openFile(), "");
    log.error(QStringLiteral("перший рядок"));
    QByteArray written = QStringLiteral("перший рядок\n").toUtf8();
#ifdef Q_OS_WIN
    written.replace("\n", "\r\n");
#endif
    EXPECT_EQ(contents(name), written);
}

TEST(ServiceLog, refusesWhatIsNoFile) {
    const TempDir dir;
    QStringList names{QStringLiteral("folder.log")};
    ASSERT_TRUE(QDir(dir.path()).mkdir(names[0]));
#ifdef Q_OS_UNIX
    // Windows makes links of this kind only for an administrator.
    names += QStringLiteral("link.log");
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("elsewhere.log")), dir.file(names[1])));
#endif
    for (const QString& name : names) {
        ServiceLog log(dir.file(name), {});
        EXPECT_TRUE(log.openFile().contains(name)) << name;
    }
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("elsewhere.log"))));
}

} // namespace
} // namespace vezha
