#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <mutex>

struct mosquitto;

// A subscriber to topic/# on a test's broker, on libmosquitto's own thread. Its session lasts
// (clean session off, QoS 2), so what is published while it is away, the broker restarting say,
// waits for it, and nothing comes to it twice that was sent once; it reconnects by itself within
// a second.
class MqttSubscriber {
public:
    struct Message {
        QString topic;
        QByteArray payload;
        bool retained = false;
    };

    MqttSubscriber(int port, const QString& topic, const QString& clientId,
                   const QString& user = {}, const QString& password = {});
    ~MqttSubscriber();
    MqttSubscriber(const MqttSubscriber&) = delete;
    MqttSubscriber& operator=(const MqttSubscriber&) = delete;

    // True once subscribed.
    bool waitUntilSubscribed(std::chrono::milliseconds deadline = std::chrono::seconds(10));
    QList<Message> messages() const;
    QList<Message> on(const QString& leaf) const; // the messages of topic/leaf
    bool waitFor(const std::function<bool(const MqttSubscriber&)>& condition,
                 std::chrono::milliseconds deadline = std::chrono::seconds(30)) const;

private:
    static void connected(mosquitto* client, void* self, int rc);
    static void subscribed(mosquitto*, void* self, int, int, const int*);
    static void received(mosquitto*, void* self, const struct mosquitto_message* message);

    QString topic_;
    mosquitto* client_ = nullptr;
    mutable std::mutex mutex_;
    QList<Message> messages_;
    bool subscribed_ = false;
};
