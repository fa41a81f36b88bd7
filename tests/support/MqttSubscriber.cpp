#include "MqttSubscriber.h"

#include <mosquitto.h>

#include <QElapsedTimer>
#include <QThread>

MqttSubscriber::MqttSubscriber(int port, const QString& topic, const QString& clientId,
                               const QString& user, const QString& password)
    : topic_(topic) {
    mosquitto_lib_init();
    // Clean session is off, so the broker keeps the subscription and queued QoS 2 messages for
    // this client id while it is away; `this` is the user data that each callback casts back.
    client_ = mosquitto_new(clientId.toUtf8().constData(), false, this);
    if (!user.isEmpty())
        mosquitto_username_pw_set(client_, user.toUtf8().constData(),
                                  password.toUtf8().constData());
    mosquitto_connect_callback_set(client_, &MqttSubscriber::connected);
    mosquitto_subscribe_callback_set(client_, &MqttSubscriber::subscribed);
    mosquitto_message_callback_set(client_, &MqttSubscriber::received);
    // A fixed one-second delay between reconnect attempts, with no backoff.
    mosquitto_reconnect_delay_set(client_, 1, 1, false);
    // Returns at once with a 5-second keepalive; a refused or failed connection shows only as
    // waitUntilSubscribed timing out.
    mosquitto_connect_async(client_, "127.0.0.1", port, 5);
    mosquitto_loop_start(client_);
}

MqttSubscriber::~MqttSubscriber() {
    mosquitto_disconnect(client_);
    mosquitto_loop_stop(client_, true);
    mosquitto_destroy(client_);
    mosquitto_lib_cleanup();
}

void MqttSubscriber::connected(mosquitto* client, void* self, int rc) {
    // Subscribing on every successful connect renews the subscription after any reconnect; a
    // nonzero rc, such as a refused password, subscribes nothing.
    if (rc == 0)
        mosquitto_subscribe(client, nullptr,
                            (static_cast<MqttSubscriber*>(self)->topic_ + "/#").toUtf8(), 2);
}

void MqttSubscriber::subscribed(mosquitto*, void* self, int, int, const int*) {
    auto* me = static_cast<MqttSubscriber*>(self);
    std::lock_guard lock(me->mutex_);
    // Never reset, so it stays true across later reconnects.
    me->subscribed_ = true;
}

void MqttSubscriber::received(mosquitto*, void* self, const mosquitto_message* message) {
    auto* me = static_cast<MqttSubscriber*>(self);
    std::lock_guard lock(me->mutex_);
    me->messages_.append(
        {QString::fromUtf8(message->topic),
         QByteArray(static_cast<const char*>(message->payload), message->payloadlen),
         message->retain});
}

bool MqttSubscriber::waitUntilSubscribed(std::chrono::milliseconds deadline) {
    return waitFor(
        [](const MqttSubscriber& s) {
            std::lock_guard lock(s.mutex_);
            return s.subscribed_;
        },
        deadline);
}

QList<MqttSubscriber::Message> MqttSubscriber::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

QList<MqttSubscriber::Message> MqttSubscriber::on(const QString& leaf) const {
    QList<Message> found;
    // Whole topics are compared: for topic "t" and leaf "x", only "t/x" matches, not "t/x/y".
    for (const Message& m : messages())
        if (m.topic == topic_ + QLatin1Char('/') + leaf)
            found.append(m);
    return found;
}

bool MqttSubscriber::waitFor(const std::function<bool(const MqttSubscriber&)>& condition,
                             std::chrono::milliseconds deadline) const {
    QElapsedTimer waited;
    waited.start();
    while (!condition(*this)) {
        // The deadline is checked only after the condition fails, so a condition already true
        // returns true even with a zero deadline.
        if (waited.elapsed() > deadline.count())
            return false;
        QThread::msleep(20);
    }
    return true;
}
