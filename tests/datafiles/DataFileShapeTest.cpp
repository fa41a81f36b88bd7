// Data files carried between regional settings: each is read in the shape it was written in,
// one shape for the whole file, whatever the settings of the reader.
#include "Cp1251Bytes.h"
#include "DataFileLoader.h"
#include "DataFileReader.h"
#include "DateSeparatorRule.h"
#include "FileSafeFormats.h"
#include "LocaleFormats.h"
#include "QtPrinters.h"
#include "SessionFiles.h"
#include "SessionRig.h"
#include "TempDir.h"
#include "TextFormats.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

using namespace vezha;

namespace {

struct ShapeCase {
    const char* name;
    const char* reader;        // the regional settings in force
    QStringList lines;         // the file
    const char* first;         // the first record, ISO; empty when the file cannot be read
    qsizetype records = 0;     // read before the error, if any
    int errorLine = 0;         // 0: none
    const char* errorHas = ""; // a piece of the message
};
void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

const ShapeCase shapeCases[] = {
    {"ukrainianUnderUkrainian",
     "uk_UA",
     {"15.12.26", "18:42:24", "1000"},
     "2026-12-15T18:42:24",
     1},
    {"ukrainianUnderEnglish", "en_US", {"15.12.26", "18:42:24", "1000"}, "2026-12-15T18:42:24", 1},
    {"windowsUkrainianUnderC", "C", {"05.06.2026", "08:42:24", "1000"}, "2026-06-05T08:42:24", 1},
    {"americanUnderUkrainian",
     "uk_UA",
     {"12-15-26", "6:42:24 PM", "1000"},
     "2026-12-15T18:42:24",
     1},
    {"americanWithSlashesUnderC",
     "C",
     {"12/15/26", "6:42:24 AM", "1000"},
     "2026-12-15T06:42:24",
     1},
    // Early in a month the day and the month could change places; the 12-hour time and the
    // year's two digits are what only the American shape writes.
    {"americanEarlyInAMonthUnderUkrainian",
     "uk_UA",
     {"6-5-26", "6:42:24 PM", "1000", "6-5-26", "6:42:25 PM", "1001"},
     "2026-06-05T18:42:24",
     2},
    {"cUnderAmerican", "en_US", {"15 Dec 2026", "18:42:24", "1000"}, "2026-12-15T18:42:24", 1},
    {"isoUnderUkrainian", "uk_UA", {"2026-06-05", "18:42:24", "1000"}, "2026-06-05T18:42:24", 1},
    // Under American settings this reads as 6 May until a record shows the day first.
    {"theFirstRecordThatTellsDecides",
     "en_US",
     {"05-06-2026", "23:59:59", "1", "13-06-2026", "00:00:00", "2"},
     "2026-06-05T23:59:59",
     2},
    {"aLooseShapeToldByALaterDay",
     "uk_UA",
     {"5-6-26", "18:42:24", "1", "13-6-26", "18:42:25", "2"},
     "2026-06-05T18:42:24",
     2},
    {"aShapeThatCannotBeToldNamesTheSettings",
     "uk_UA",
     {"5-6-26", "18:42:24", "1", "6-6-26", "18:42:25", "2"},
     "",
     0,
     1,
     "en_US"},
    // One file, one shape: a record in another is damage, as before.
    {"twoShapesInOneFileStopAtTheSecond",
     "uk_UA",
     {"15.12.26", "18:42:24", "1", "12-15-26", "6:42:25 PM", "2"},
     "2026-12-15T18:42:24",
     1,
     4,
     "неправильна дата"},
    {"aDamagedTimeIsReportedAsBefore",
     "en_US",
     {"15.12.26", "18:42:24", "1", "15.12.26", "18:4x", "2"},
     "2026-12-15T18:42:24",
     1,
     5,
     "неправильний час"},
};

class DataFileShapes : public testing::TestWithParam<ShapeCase> {
protected:
    DateSeparatorRule rule;
};

TEST_P(DataFileShapes, readInTheShapeTheyWereWrittenIn) {
    const ShapeCase& c = GetParam();
    const TextFormats formats(LocaleFormats::fromLocale(QLocale(QString::fromLatin1(c.reader))),
                              rule);
    const QByteArray bytes = cp1251(c.lines);
    QList<QDateTime> read;
    const DataFileOutline outline = DataFileReader(formats).readBytes(
        bytes, [&](const DataRecordView& r) { read << QDateTime(r.date, r.time); });
    ASSERT_EQ(read.size(), c.records);
    if (c.records > 0) {
        EXPECT_EQ(read.front().toString(Qt::ISODate).toStdString(), c.first);
    }
    if (c.errorLine == 0) {
        EXPECT_FALSE(outline.error) << outline.error->message.toStdString();
    } else {
        ASSERT_TRUE(outline.error);
        EXPECT_EQ(outline.error->line, c.errorLine);
        EXPECT_TRUE(outline.error->message.contains(QString::fromUtf8(c.errorHas)))
            << outline.error->message.toStdString();
    }

    // Opened in the window, in parts: the same readings, each time text as the file has it.
    DataFileLoader loader(formats);
    loader.parts = 2;
    const LoadedDataFile loaded = loader.load(bytes);
    EXPECT_EQ(qsizetype(loaded.readings.readings.size()), c.records);
    EXPECT_EQ(loaded.error.has_value(), c.errorLine != 0);
    if (loaded.error) {
        EXPECT_EQ(loaded.error->line, c.errorLine);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, DataFileShapes, testing::ValuesIn(shapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A large file in another shape is read in parts, each part finding its records in that shape.
TEST(DataFileShapeLoad, aForeignFileReadInPartsGivesEveryRecord) {
    DateSeparatorRule rule;
    const TextFormats uk(LocaleFormats::fromLocale(QLocale(QStringLiteral("uk_UA"))), rule);
    QStringList lines;
    QDateTime at(QDate(2026, 12, 15), QTime(23, 0, 0));
    for (int i = 0; i < 20000; ++i, at = at.addSecs(1))
        lines << QLocale(QStringLiteral("en_US")).toString(at.date(), QStringLiteral("M-d-yy"))
              << QLocale(QStringLiteral("en_US")).toString(at.time(), QStringLiteral("h:mm:ss AP"))
              << QString::number(i);
    DataFileLoader loader(uk);
    loader.parts = 4;
    const LoadedDataFile loaded = loader.load(cp1251(lines));
    EXPECT_FALSE(loaded.error) << loaded.error->message.toStdString();
    ASSERT_EQ(loaded.readings.readings.size(), 20000u);
    EXPECT_EQ(loaded.readings.readings.back().value, 19999);
}

// Settings whose texts Windows-1251 lacks: the files take the ISO date and the 24-hour time,
// which read back under those settings and any other.
TEST(FileSafeFormats, settingsTheFilesCannotHoldAreReplacedAndTheFileRoundTrips) {
    for (const char* name : {"uk_UA", "en_US", "C", "ru_RU", "en_GB"})
        EXPECT_FALSE(FileSafeFormats(LocaleFormats::fromLocale(QLocale(QString::fromLatin1(name))))
                         .replaced())
            << name;

    const LocaleFormats greek = LocaleFormats::fromLocale(QLocale(QStringLiteral("el_GR")));
    const FileSafeFormats safe(greek);
    ASSERT_TRUE(safe.replaced());
    DateSeparatorRule rule;
    rule.activate();
    const TextFormats writing(safe.formats(), rule);
    TempDir dir;
    const QString base = dir.file("night");
    SessionFiles files(writing);
    ASSERT_EQ(files.create(base, QDate(2026, 12, 15)), std::nullopt);
    const QDateTime pm(QDate(2026, 12, 15), QTime(18, 39, 51));
    ASSERT_EQ(
        files.append(pm.date(), writing.dateText(pm.date()), writing.timeText(pm.time()), "1000"),
        std::nullopt);
    const QByteArray bytes = SessionRig::bytesOf(base + ".grf");
    EXPECT_EQ(bytes, cp1251({"2026-12-15", "18:39:51", "1000"}));

    for (const LocaleFormats& reader : {greek, LocaleFormats::fromLocale(QLocale("uk_UA"))}) {
        const TextFormats reading(FileSafeFormats(reader).formats(), rule);
        QList<QDateTime> read;
        const DataFileOutline outline = DataFileReader(reading).readBytes(
            bytes, [&](const DataRecordView& r) { read << QDateTime(r.date, r.time); });
        EXPECT_FALSE(outline.error);
        EXPECT_EQ(read, QList<QDateTime>{pm});
    }
}

} // namespace
