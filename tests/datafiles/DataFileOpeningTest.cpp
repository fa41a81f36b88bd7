// Opening a data file on a thread of its own while the file changes under it, and stopped.

#include "DataFileOpening.h"
#include "DateSeparatorRule.h"
#include "TempDir.h"
#include "TextFormats.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vezha;

namespace {

// Cut short while it is read: no crash (a mapped file would stop the program), what was read is
// kept, and the error says that the file changed.
TEST(DataFileOpening, aFileCutShortWhileItIsReadSaysSoAndKeepsWhatWasRead) {
    TempDir dir;
    const QString path = dir.file("large.grf");
    const QByteArray record = "15.12.2026\r\n14:05:07\r\n1000\r\n";
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const QByteArray block = record.repeated((8 << 20) / record.size());
        for (int i = 0; i < 24; ++i) // some 190 MB: reading it takes a while
            ASSERT_EQ(out.write(block), block.size());
    }
    DateSeparatorRule rule;
    const TextFormats formats({"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule);
    DataFileOpening opening(formats);
    bool finished = false;
    QObject::connect(&opening, &DataFileOpening::finished, [&] { finished = true; });
    opening.start(path);
    // Once its size is known the file is open and being read: cut it then.
    QDeadlineTimer deadline(std::chrono::seconds(30));
    while (opening.bytesTotal() == 0 && !deadline.hasExpired()) {
    }
    ASSERT_TRUE(QFile::resize(path, 1000 * record.size() + 5));
    while (!finished && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(finished);

    const DataFileOpening::Result result = opening.take();
    EXPECT_FALSE(result.fileError.has_value());
    ASSERT_TRUE(result.loaded.error.has_value());
    EXPECT_EQ(result.loaded.error->message, QStringLiteral("файл змінився під час читання"));
    const auto records = qsizetype(result.loaded.readings.readings.size());
    EXPECT_GE(records, 1000);
    EXPECT_GE(result.loaded.error->line, records * 3 + 1); // where the cut record begins, or in it
    EXPECT_LE(result.loaded.error->line, records * 3 + 3);
}

// Stopped while it reads a large file, the load is left to end on its own; the next file opened
// meanwhile is the one reported, once, whole, and nothing of the first one mixes in.
TEST(DataFileOpening, aFileOpenedAfterAStoppedOneIsReportedAlone) {
    TempDir dir;
    const QString large = dir.file("large.grf");
    const QString small = dir.file("small.grf");
    const QByteArray record = "15.12.2026\r\n14:05:07\r\n1000\r\n";
    {
        QFile out(large);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const QByteArray block = record.repeated((8 << 20) / record.size());
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(out.write(block), block.size());
        QFile few(small);
        ASSERT_TRUE(few.open(QIODevice::WriteOnly));
        ASSERT_TRUE(few.write("16.12.2026\r\n10:00:00\r\n1500\r\n16.12.2026\r\n10:00:01\r\n"
                              "1501\r\n") > 0);
    }
    DateSeparatorRule rule;
    const TextFormats formats({"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule);
    DataFileOpening opening(formats);
    int finished = 0;
    QObject::connect(&opening, &DataFileOpening::finished, [&] { ++finished; });
    opening.start(large);
    QDeadlineTimer deadline(std::chrono::seconds(30));
    while (opening.bytesTotal() == 0 && !deadline.hasExpired()) {
    }
    opening.cancel();
    EXPECT_FALSE(opening.isRunning());
    opening.start(small);
    while (opening.isRunning() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(finished, 1);

    const DataFileOpening::Result result = opening.take();
    EXPECT_FALSE(result.loaded.cancelled);
    EXPECT_FALSE(result.loaded.error.has_value());
    ASSERT_EQ(result.loaded.readings.readings.size(), 2u);
    EXPECT_EQ(result.loaded.readings.readings[1].value, 1501);
    EXPECT_EQ(opening.bytesTotal(), QFileInfo(small).size());
}

// The Дані button switches the date-separator rule on in the window's thread, perhaps while a file
// is being read on others. The reading threads work with the rule as it was when the open began:
// every day header of the file is written alike, and (under ThreadSanitizer) nothing the window
// writes is read by them.
TEST(DataFileOpening, theSeparatorRuleSwitchedOnDuringAnOpenDoesNotReachItsThreads) {
    TempDir dir;
    const QString path = dir.file("days.grf");
    QByteArray bytes;
    const QDate first(2000, 1, 1);
    constexpr int kRecords = 320'000; // some 9 MB: read in parts on two cores
    for (int i = 0; i < kRecords; ++i)
        bytes += first.addDays(i % 40'000).toString(u"MM/dd/yyyy").toLatin1() +
                 "\r\n12:00:00\r\n1000\r\n";
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    DateSeparatorRule rule;
    const TextFormats formats({"MM/dd/yyyy", "/", "HH:mm:ss", ":", {}, {}}, rule);
    DataFileOpening opening(formats);
    bool finished = false;
    QObject::connect(&opening, &DataFileOpening::finished, [&] { finished = true; });
    opening.start(path);
    rule.activate();
    EXPECT_EQ(formats.dateText(first), QStringLiteral("01-01-2000")); // the window's from now on
    // A bound, not a pause: under ThreadSanitizer on a busy machine the reading takes a minute.
    ASSERT_TRUE(waitUntil(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return finished;
        },
        std::chrono::minutes(3)));

    const DataFileOpening::Result result = opening.take();
    ASSERT_FALSE(result.loaded.error.has_value()) << result.loaded.error->message.toStdString();
    EXPECT_EQ(qsizetype(result.loaded.readings.readings.size()), kRecords);
    qsizetype headers = 0;
    for (const DisplayList::TextLine& line : result.loaded.textLines) {
        if (!line.text.startsWith(u"------- "))
            continue;
        ++headers;
        EXPECT_TRUE(line.text.contains(u'/')) << line.text.toStdString();
    }
    EXPECT_EQ(headers, kRecords); // one for the first day, then one at every change
}

} // namespace
