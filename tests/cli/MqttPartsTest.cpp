// The parts of publishing that need no broker: the messages, the broker's address, the data file
// read back as the outbox of the readings and the state that says how far the broker has them.
#include "Cp1251Bytes.h"
#include "DataFileOutbox.h"
#include "DateSeparatorRule.h"
#include "MqttUrl.h"
#include "OutboxState.h"
#include "ReadingMessage.h"
#include "TempDir.h"
#include "TestLocale.h"
#include "TextFormats.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace vezha {
namespace {

// An offset from UTC in seconds, and the ISO text expected for 18:30:01 on 15 December 2026 at
// that offset.
struct Offset {
    int seconds;
    const char* expected;
};

class ReadingMessageTime : public ::testing::TestWithParam<Offset> {};

TEST_P(ReadingMessageTime, isTheLocalTimeWithItsOffsetFromUtc) {
    const QDateTime time(QDate(2026, 12, 15), QTime(18, 30, 1), QTimeZone(GetParam().seconds));
    EXPECT_EQ(ReadingMessage::isoTime(time).toStdString(), GetParam().expected);
}

// The offsets include a negative one of -3:30 (-12600 s) and one of +5:45 (20700 s). This checks
// the minutes of the offset as well as its sign.
INSTANTIATE_TEST_SUITE_P(Offsets, ReadingMessageTime,
                         ::testing::Values(Offset{7200, "2026-12-15T18:30:01+02:00"},
                                           Offset{0, "2026-12-15T18:30:01+00:00"},
                                           Offset{-12600, "2026-12-15T18:30:01-03:30"},
                                           Offset{20700, "2026-12-15T18:30:01+05:45"}));

TEST(ReadingMessage, isJsonNamingTheReadingForGoodAndNothingInSightIsNoTemperature) {
    const QDateTime time(QDate(2026, 12, 15), QTime(18, 30, 1), QTimeZone(7200));
    // Compared as exact bytes, so the order of the keys and the lack of spaces are both part of
    // the format.
    EXPECT_EQ(ReadingMessage::reading(time, 1234, "night", 12),
              R"({"time":"2026-12-15T18:30:01+02:00","temperature_c":1234,"session":"night",)"
              R"("record":12})");
    // A session name with quotes, a backslash and Cyrillic letters must survive JSON escaping. It
    // is checked by parsing the message back, not by comparing bytes.
    const QString odd = QStringLiteral("Піч \"3\" \\ ніч");
    const QJsonObject parsed =
        QJsonDocument::fromJson(ReadingMessage::reading(time, -5, odd, 1)).object();
    EXPECT_EQ(parsed.value("session").toString(), odd);
    EXPECT_EQ(parsed.value("temperature_c").toInt(), -5);

    // 65535 is what the pyrometer sends with nothing in its sight: never 65535 °C on a panel.
    for (const QByteArray& message :
         {ReadingMessage::reading(time, 65535, "night", 3), ReadingMessage::current(time, 65535)}) {
        const QJsonObject o = QJsonDocument::fromJson(message).object();
        EXPECT_TRUE(o.value("temperature_c").isNull()) << message.toStdString();
        EXPECT_EQ(o.value("reason").toString(), "nothing-in-sight");
    }
    // One below that value is an ordinary temperature and carries no reason key. QJsonObject keeps
    // its keys sorted, so the expected list is alphabetical.
    EXPECT_EQ(QJsonDocument::fromJson(ReadingMessage::current(time, 65534)).object().keys(),
              (QStringList{"temperature_c", "time"}));
    EXPECT_EQ(ReadingMessage::alarm("high", 1600, time),
              R"({"state":"high","value":1600,"time":"2026-12-15T18:30:01+02:00"})");
}

struct Address {
    const char* url;
    // A topic of nullptr means parse must refuse the address and explain why.
    const char* topic; // nullptr: refused
};

class MqttUrlTopic : public ::testing::TestWithParam<Address> {};

// A topic the broker would read otherwise than meant: a wildcard, or a NUL that ends it early and
// makes .../reading, .../current and .../status one topic.
TEST_P(MqttUrlTopic, isTakenDecodedAndRefusedWithWildcardsOrControlCharacters) {
    QString why;
    const auto url = MqttUrl::parse(QString::fromUtf8(GetParam().url), &why);
    if (GetParam().topic) {
        ASSERT_TRUE(url) << why.toStdString();
        EXPECT_EQ(url->topic, QString::fromUtf8(GetParam().topic));
    } else {
        // gtest builds the streamed message only when the check fails, and that happens only when
        // url holds a value, so the dereference always has one.
        EXPECT_FALSE(url) << url->topic.toStdString();
        EXPECT_FALSE(why.isEmpty());
    }
}

// The accepted cases show percent-decoding and a dropped trailing slash. The refused ones are a
// NUL, a newline, DEL, the C1 control U+0085, the wildcards '+' and '#' whether literal or
// percent-encoded, a '#' fragment and a '?' query.
INSTANTIATE_TEST_SUITE_P(
    Addresses, MqttUrlTopic,
    ::testing::Values(Address{"mqtt://b:1883/plant/furnace-3", "plant/furnace-3"},
                      Address{"mqtt://b/цех/піч%203/", "цех/піч 3"},
                      Address{"mqtt://b/plant%00x", nullptr}, Address{"mqtt://b/a%0Ab", nullptr},
                      Address{"mqtt://b/a%7Fb", nullptr}, Address{"mqtt://b/a%C2%85b", nullptr},
                      Address{"mqtt://b/a/+/c", nullptr}, Address{"mqtt://b/a/%2B", nullptr},
                      Address{"mqtt://b/a/%23", nullptr}, Address{"mqtt://b/a#b", nullptr},
                      Address{"mqtt://b/a?b", nullptr}));

class DataFileOutboxTest : public ::testing::Test {
protected:
    TempDir dir;
    DateSeparatorRule rule;
    TextFormats formats{testLocale(), rule};
    QString file = dir.file("night.grf");
    // outbox depends on file and formats, and formats depends on rule, so the fields must stay in
    // this order.
    DataFileOutbox outbox{file, formats};

    // Writes raw bytes at the end of the file, so a test can leave a record half written, as a
    // running recorder would.
    void append(const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Builds one Windows-1251 record with the seconds padded to two digits: second 5 gives
    // "18:30:05".
    static QByteArray record(int second, int value) {
        return cp1251({"15.12.2026", QStringLiteral("18:30:%1").arg(second, 2, 10, QChar('0')),
                       QString::number(value)});
    }
    static QList<qint32> values(const DataFileOutbox::Batch& batch) {
        QList<qint32> v;
        for (const auto& r : batch.records)
            v << r.value;
        return v;
    }
};

TEST_F(DataFileOutboxTest, givesTheWholeRecordsAfterAPlaceNumberedAsInTheFile) {
    append(record(1, 1001) + record(2, 1002) + record(3, 1003) + "15.12.2026\r\n18:3");
    // Reads from the start of the file, taking at most two records.
    auto batch = outbox.read({}, 2);
    EXPECT_EQ(values(batch), (QList<qint32>{1001, 1002}));
    EXPECT_EQ(batch.records[1].number, 2);
    EXPECT_EQ(batch.records[1].time, QTime(18, 30, 2));
    EXPECT_EQ(batch.records[1].bytes, record(2, 1002));
    // A Position is the number of records so far and the byte offset after them. All records here
    // are the same length, so after two records the offset is twice the length of one.
    EXPECT_EQ(batch.after, (DataFileOutbox::Position{2, 2 * record(1, 1001).size()}));
    EXPECT_EQ(batch.records[1].end, batch.after.offset);

    // The record still being written is left until it is whole.
    batch = outbox.read(batch.after, 100);
    EXPECT_EQ(values(batch), QList<qint32>{1003});
    EXPECT_EQ(batch.records[0].number, 3);
    const DataFileOutbox::Position third = batch.after;
    // The fragment "15.12.2026\r\n18:3" is not whole, so nothing is returned from the third
    // position until it is finished.
    EXPECT_TRUE(outbox.read(third, 100).records.empty());
    // Completes the time as "18:30:04" and adds its value.
    append("0:04\r\n1004\r\n");
    batch = outbox.read(third, 100);
    EXPECT_EQ(values(batch), QList<qint32>{1004});
    EXPECT_EQ(batch.records[0].number, 4);

    qint64 lastStart = 0;
    // Counts the records that end by the offset given (three) and reports where the last of them
    // starts: after two records, at 2 × the record length.
    EXPECT_EQ(outbox.count(third.offset, &lastStart), (DataFileOutbox::Position{3, third.offset}));
    EXPECT_EQ(lastStart, 2 * record(1, 1001).size());
    // Checks that the bytes ending at the offset are exactly the given record, so a file changed
    // before that point can be told apart.
    EXPECT_TRUE(outbox.endsWith(third.offset, record(3, 1003)));
    EXPECT_FALSE(outbox.endsWith(third.offset, record(3, 1004)));
}

TEST_F(DataFileOutboxTest, passesOverADamagedRecordWithItsLineAndGoesOn) {
    append(record(1, 1001) + cp1251({"15.12.2026", "25:99:00", "1002"}) + record(3, 1003));
    auto batch = outbox.read({}, 100);
    EXPECT_EQ(values(batch), QList<qint32>{1001});
    ASSERT_TRUE(batch.damaged);
    EXPECT_EQ(batch.damaged->line, 5);
    // Reading resumes past the damaged record, and the damaged record still counts in the
    // numbering, so 1003 is record 3.
    batch = outbox.read(batch.after, 100);
    EXPECT_EQ(values(batch), QList<qint32>{1003});
    EXPECT_EQ(batch.records[0].number, 3);
}

TEST(OutboxState, isReadBackAsWrittenAndAnythingElseIsNone) {
    TempDir dir;
    const QString name = OutboxState::fileName(dir.file("night"));
    EXPECT_TRUE(name.endsWith("night.mqtt"));
    // Loading a state file that does not exist yet gives nothing.
    EXPECT_FALSE(OutboxState::load(name));
    const OutboxState state{12, 345, QByteArray("15.12.2026\r\n18:30:01\r\n1000\r\n")};
    // save reports a failure when it returns something; a false result means the state was
    // written.
    ASSERT_FALSE(state.save(name));
    const auto loaded = OutboxState::load(name);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->record, 12);
    EXPECT_EQ(loaded->offset, 345);
    EXPECT_EQ(loaded->tail, state.tail);
    // A state with fields missing, bytes that are not JSON, or a negative record number must all
    // load as nothing.
    for (const QByteArray& bytes : {QByteArray("{\"record\":1}"), QByteArray("garbage"),
                                    QByteArray(R"({"record":-1,"offset":0,"tail":""})")}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        EXPECT_FALSE(OutboxState::load(name)) << bytes.toStdString();
    }
}

} // namespace
} // namespace vezha
