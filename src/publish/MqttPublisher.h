#pragma once

#include "MqttSettings.h"
#include "ReadingPublisher.h"
#include "ReadingQueue.h"

#include <QByteArray>
#include <QDateTime>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

struct mosquitto;

namespace vezha {

// Publishes the recorder's readings to an MQTT broker through libmosquitto, on a thread of its
// own: a broker that is slow, away or refusing never holds up a reading. Each connection is a
// fresh client, so libmosquitto keeps nothing between connections; the order and completeness
// of the readings come from the ReadingQueue alone, which lets a reading go only on the broker's
// PUBACK. Between attempts the pause grows from 1 s to 30 s.
class MqttPublisher : public ReadingPublisher {
    Q_OBJECT
public:
    explicit MqttPublisher(MqttSettings settings,
                           std::size_t queueCapacity = ReadingQueue::defaultCapacity,
                           QObject* parent = nullptr);
    ~MqttPublisher() override;

    void start() override;
    void reading(const QDateTime& time, qint32 temperature) override;
    void current(const QDateTime& time, qint32 temperature) override;
    void pyrometerState(PyrometerState state) override;
    QString statusText() const override;
    void finish() override;

    // How long finish() waits for the readings still queued and the last "offline".
    static constexpr std::chrono::seconds finishGrace{3};

private:
    enum class Link { Connecting, Connected, Unreachable, Refused };
    enum class Ended { Lost, Refused, Stopped };

    void run();
    Ended session(bool* wasConnected, QString* why);
    void configure(mosquitto* client);
    void pump(mosquitto* client);
    // Worker to the object's thread: the link's new state and what to say about it.
    void report(Link link, std::chrono::seconds retry, const QString& text);
    void onConnect(int rc);
    void onPublish(int messageId);
    QByteArray topic(const char* leaf) const;

    static void connectCallback(mosquitto*, void* self, int rc);
    static void disconnectCallback(mosquitto*, void* self, int rc);
    static void publishCallback(mosquitto*, void* self, int messageId);

    const MqttSettings settings_;
    const QByteArray readingTopic_;
    const QByteArray currentTopic_;
    const QByteArray statusTopic_;

    // Shared by the recorder's thread and the worker.
    mutable std::recursive_mutex mutex_;
    std::condition_variable_any wake_;
    ReadingQueue queue_;
    std::optional<QByteArray> current_; // the latest value not yet sent
    QByteArray status_ = "online";
    bool statusSent_ = false;
    bool stopping_ = false;
    bool done_ = false;

    // The worker's own.
    bool connected_ = false;
    bool everConnected_ = false; // in this session
    std::optional<int> refusal_; // the CONNACK code of a refused connection
    std::optional<int> offlineMid_;
    bool offlineAcknowledged_ = false;
    bool lostShown_ = false;    // the outage was announced
    bool refusedShown_ = false; // the refusal was announced
    std::chrono::steady_clock::time_point currentSentAt_{};

    // The object's thread: what the status line says.
    Link link_ = Link::Connecting;
    std::chrono::steady_clock::time_point nextAttempt_{};
    std::atomic<std::size_t> waiting_{0};
    std::uint64_t droppedShown_ = 0;

    std::thread worker_;
};

} // namespace vezha
