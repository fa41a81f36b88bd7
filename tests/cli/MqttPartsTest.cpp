// The parts of publishing that need no broker: the messages and the queue that keeps readings
// while the broker is away.
#include "ReadingMessage.h"
#include "ReadingQueue.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace vezha {
namespace {

struct Offset {
    int seconds;
    const char* expected;
};

class ReadingMessageTime : public ::testing::TestWithParam<Offset> {};

TEST_P(ReadingMessageTime, isTheLocalTimeWithItsOffsetFromUtc) {
    const QDateTime time(QDate(2026, 12, 15), QTime(18, 30, 1), QTimeZone(GetParam().seconds));
    EXPECT_EQ(ReadingMessage::isoTime(time).toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ReadingMessageTime,
                         ::testing::Values(Offset{7200, "2026-12-15T18:30:01+02:00"},
                                           Offset{0, "2026-12-15T18:30:01+00:00"},
                                           Offset{-12600, "2026-12-15T18:30:01-03:30"},
                                           Offset{20700, "2026-12-15T18:30:01+05:45"}));

TEST(ReadingMessage, isJsonWithTheTemperatureAndAnyNameOfSession) {
    const QDateTime time(QDate(2026, 12, 15), QTime(18, 30, 1), QTimeZone(7200));
    EXPECT_EQ(ReadingMessage::reading(time, 1234, "night"),
              R"({"time":"2026-12-15T18:30:01+02:00","temperature_c":1234,"session":"night"})");
    const QString odd = QStringLiteral("Піч \"3\" \\ ніч");
    const QJsonObject parsed =
        QJsonDocument::fromJson(ReadingMessage::reading(time, -5, odd)).object();
    EXPECT_EQ(parsed.value("session").toString(), odd);
    EXPECT_EQ(parsed.value("temperature_c").toInt(), -5);
    EXPECT_EQ(QJsonDocument::fromJson(ReadingMessage::current(time, 987)).object().keys(),
              (QStringList{"temperature_c", "time"}));
}

// Sends what nextToSend() gives under ids 1, 2, ...; the payloads sent.
QList<QByteArray> send(ReadingQueue& queue, int& nextId, std::size_t count) {
    QList<QByteArray> sent;
    for (std::size_t i = 0; i < count && queue.nextToSend(); ++i) {
        sent << *queue.nextToSend();
        queue.markSent(nextId++);
    }
    return sent;
}

TEST(ReadingQueue, aReadingLeavesOnlyWhenAcknowledgedAndTheUnacknowledgedGoAgainInOrder) {
    ReadingQueue queue;
    for (const char* r : {"a", "b", "c", "d"})
        queue.push(r);
    int id = 1;
    EXPECT_EQ(send(queue, id, 3), (QList<QByteArray>{"a", "b", "c"}));
    queue.acknowledge(2); // b before a: a still holds the front
    EXPECT_EQ(queue.size(), 4u);
    queue.acknowledge(1);
    EXPECT_EQ(queue.size(), 2u); // a and b gone; c in flight, d waiting
    EXPECT_EQ(queue.inFlight(), 1u);

    // The connection broke: c's acknowledgement never came.
    queue.resendAll();
    queue.acknowledge(3); // a late one from the old connection means nothing now
    EXPECT_EQ(queue.size(), 2u);
    EXPECT_EQ(send(queue, id, 10), (QList<QByteArray>{"c", "d"}));
    queue.acknowledge(4);
    queue.acknowledge(5);
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(queue.nextToSend(), nullptr);
    EXPECT_EQ(queue.dropped(), 0u);
}

TEST(ReadingQueue, whenFullTheOldestGoesAndIsCounted) {
    ReadingQueue queue(3);
    int id = 1;
    queue.push("a");
    send(queue, id, 1); // a in flight
    for (const char* r : {"b", "c", "d", "e"})
        queue.push(r);
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.dropped(), 2u); // a and b
    EXPECT_EQ(queue.inFlight(), 0u);
    queue.acknowledge(1); // a's acknowledgement takes nothing else with it
    EXPECT_EQ(send(queue, id, 10), (QList<QByteArray>{"c", "d", "e"}));
}

TEST(ReadingQueue, holdsAHundredThousandReadings) {
    ReadingQueue queue;
    for (int i = 0; i < 100'001; ++i)
        queue.push(QByteArray::number(i));
    EXPECT_EQ(queue.size(), 100'000u);
    EXPECT_EQ(queue.dropped(), 1u);
    EXPECT_EQ(*queue.nextToSend(), "1");
}

} // namespace
} // namespace vezha
