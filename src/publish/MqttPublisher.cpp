#include "MqttPublisher.h"

#include "ReadingMessage.h"

#include <mosquitto.h>

#include <QMetaObject>

namespace vezha {

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr std::chrono::seconds firstPause = 1s;
constexpr std::chrono::seconds longestPause = 30s;
constexpr std::chrono::seconds connectTimeout = 10s;
constexpr int keepAliveSeconds = 20;
// Readings sent ahead of the broker's acknowledgements; below libmosquitto's own limit of 20,
// so that none of them waits inside the library.
constexpr std::size_t window = 10;
constexpr int loopMilliseconds = 100;

QString refusalText(int rc) {
    switch (rc) {
    case 4: // bad user name or password
    case 5: // not authorised
        return QStringLiteral("невірне ім'я користувача або пароль");
    case 2:
        return QStringLiteral("ідентифікатор клієнта не прийнято");
    case 3:
        return QStringLiteral("брокер тимчасово не приймає з'єднань");
    default:
        return QString::fromUtf8(mosquitto_connack_string(rc));
    }
}

} // namespace

MqttPublisher::MqttPublisher(MqttSettings settings, std::size_t queueCapacity, QObject* parent)
    : ReadingPublisher(parent), settings_(std::move(settings)), readingTopic_(topic("reading")),
      currentTopic_(topic("current")), statusTopic_(topic("status")), queue_(queueCapacity) {
    mosquitto_lib_init();
}

void MqttPublisher::start() {
    if (!worker_.joinable())
        worker_ = std::thread([this] { run(); });
}

MqttPublisher::~MqttPublisher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
    mosquitto_lib_cleanup();
}

QByteArray MqttPublisher::topic(const char* leaf) const {
    return settings_.url.topic.toUtf8() + '/' + leaf;
}

void MqttPublisher::reading(const QDateTime& time, qint32 temperature) {
    const QByteArray payload = ReadingMessage::reading(time, temperature, settings_.session);
    std::uint64_t dropped = 0;
    std::size_t size = 0;
    {
        std::lock_guard lock(mutex_);
        queue_.push(payload);
        waiting_ = size = queue_.size();
        dropped = queue_.dropped();
    }
    if (dropped > droppedShown_) {
        if (droppedShown_ == 0)
            emit message(QStringLiteral("MQTT: черга заповнена (%1 показів), найстаріші покази "
                                        "відкидаються; у файлах вони є")
                             .arg(size));
        droppedShown_ = dropped;
        emit statusChanged();
    }
}

void MqttPublisher::current(const QDateTime& time, qint32 temperature) {
    std::lock_guard lock(mutex_);
    current_ = ReadingMessage::current(time, temperature);
}

void MqttPublisher::pyrometerState(PyrometerState state) {
    QByteArray text = "online";
    if (state == PyrometerState::NoData)
        text = "no-data";
    else if (state == PyrometerState::ConnectionLost)
        text = "connection-lost";
    std::lock_guard lock(mutex_);
    if (text == status_ || stopping_)
        return;
    status_ = text;
    statusSent_ = false;
}

QString MqttPublisher::statusText() const {
    const QString broker = settings_.url.brokerText();
    QString text;
    switch (link_) {
    case Link::Connecting:
        text = QStringLiteral("MQTT: з'єднання з %1").arg(broker);
        break;
    case Link::Connected:
        text = QStringLiteral("MQTT: %1").arg(broker);
        break;
    case Link::Unreachable:
    case Link::Refused: {
        const auto left = std::max(
            0s, std::chrono::ceil<std::chrono::seconds>(nextAttempt_ - SteadyClock::now()));
        text = QStringLiteral("MQTT: %1 %2, спроба через %3 с")
                   .arg(broker, link_ == Link::Refused ? QStringLiteral("відмовив")
                                                       : QStringLiteral("недоступний"))
                   .arg(left.count());
        break;
    }
    }
    if (const std::size_t waiting = waiting_; waiting > window)
        text += QStringLiteral(", у черзі %1").arg(waiting);
    if (droppedShown_ > 0)
        text += QStringLiteral(", відкинуто %1").arg(droppedShown_);
    return text;
}

void MqttPublisher::finish() {
    if (!worker_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
    }
    wake_.notify_all();
    std::size_t left = 0;
    {
        std::unique_lock lock(mutex_);
        // The worker sends what it can within the grace; a connect under way gets its timeout.
        wake_.wait_for(lock, finishGrace + connectTimeout, [this] { return done_; });
        left = queue_.size();
    }
    if (left > 0)
        emit message(
            QStringLiteral("MQTT: брокерові не надіслано показів: %1 (у файлах вони є)").arg(left));
}

void MqttPublisher::report(Link link, std::chrono::seconds retry, const QString& text) {
    QMetaObject::invokeMethod(
        this,
        [this, link, retry, text] {
            link_ = link;
            nextAttempt_ = SteadyClock::now() + retry;
            if (!text.isEmpty())
                emit message(text);
            emit statusChanged();
        },
        Qt::QueuedConnection);
}

void MqttPublisher::run() {
    std::chrono::seconds pause = firstPause;
    for (;;) {
        bool wasConnected = false;
        QString why;
        const Ended ended = session(&wasConnected, &why);
        if (ended == Ended::Stopped)
            break;
        if (wasConnected)
            pause = firstPause;
        const QString broker = settings_.url.brokerText();
        QString text;
        if (ended == Ended::Refused) {
            // Said once per run of refusals: the next attempts would only repeat it.
            if (!refusedShown_)
                text = QStringLiteral("MQTT: брокер %1 відмовив у з'єднанні: %2. Запис у файли "
                                      "триває; нові спроби до %3 с.")
                           .arg(broker, why)
                           .arg(longestPause.count());
            refusedShown_ = true;
            lostShown_ = true;
        } else if (!lostShown_) {
            text = wasConnected ? QStringLiteral("MQTT: зв'язок із брокером %1 утрачено (%2). "
                                                 "Покази чекають у черзі; запис у файли триває.")
                                : QStringLiteral("MQTT: брокер %1 недоступний (%2). Покази "
                                                 "чекають у черзі; запис у файли триває.");
            text = text.arg(broker, why);
            lostShown_ = true;
        }
        report(ended == Ended::Refused ? Link::Refused : Link::Unreachable, pause, text);

        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, pause, [this] { return stopping_; }))
            break;
        pause = std::min(pause * 2, longestPause);
    }
    {
        std::lock_guard lock(mutex_);
        done_ = true;
        waiting_ = queue_.size();
    }
    wake_.notify_all();
}

void MqttPublisher::configure(mosquitto* client) {
    mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    const QByteArray offline = "offline";
    mosquitto_will_set(client, statusTopic_.constData(), int(offline.size()), offline.constData(),
                       1, true);
    if (!settings_.user.isEmpty()) {
        const QByteArray password = settings_.password.toUtf8();
        mosquitto_username_pw_set(client, settings_.user.toUtf8().constData(),
                                  settings_.password.isEmpty() ? nullptr : password.constData());
    }
    if (settings_.url.tls) {
        if (settings_.caFile.isEmpty())
            mosquitto_int_option(client, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        else
            mosquitto_tls_set(client, settings_.caFile.toLocal8Bit().constData(), nullptr, nullptr,
                              nullptr, nullptr);
    }
    mosquitto_connect_callback_set(client, &MqttPublisher::connectCallback);
    mosquitto_disconnect_callback_set(client, &MqttPublisher::disconnectCallback);
    mosquitto_publish_callback_set(client, &MqttPublisher::publishCallback);
}

MqttPublisher::Ended MqttPublisher::session(bool* wasConnected, QString* why) {
    mosquitto* client = mosquitto_new(settings_.clientId.toUtf8().constData(), true, this);
    if (!client) {
        *why = QStringLiteral("не вистачило пам'яті");
        return Ended::Lost;
    }
    configure(client);
    connected_ = false;
    refusal_.reset();
    offlineMid_.reset();
    offlineAcknowledged_ = false;
    {
        std::lock_guard lock(mutex_);
        queue_.resendAll();
        statusSent_ = false;
    }

    Ended ended = Ended::Lost;
    int rc = mosquitto_connect_async(client, settings_.url.host.toUtf8().constData(),
                                     settings_.url.port, keepAliveSeconds);
    const auto connectDeadline = SteadyClock::now() + connectTimeout;
    std::optional<SteadyClock::time_point> stopDeadline;
    while (rc == MOSQ_ERR_SUCCESS) {
        rc = mosquitto_loop(client, loopMilliseconds, 1);
        if (refusal_) {
            *why = refusalText(*refusal_);
            ended = Ended::Refused;
            break;
        }
        if (rc != MOSQ_ERR_SUCCESS)
            break;
        const auto now = SteadyClock::now();
        if (!stopDeadline) {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                stopDeadline = now + finishGrace;
                status_ = "offline";
                statusSent_ = false;
            }
        }
        if (!connected_ && (stopDeadline || now > connectDeadline)) {
            *why = QStringLiteral("немає відповіді за %1 с").arg(connectTimeout.count());
            ended = stopDeadline ? Ended::Stopped : Ended::Lost;
            break;
        }
        if (connected_)
            pump(client);
        if (stopDeadline) {
            bool sent = false;
            {
                std::lock_guard lock(mutex_);
                sent = queue_.size() == 0 && offlineAcknowledged_;
            }
            if (sent || now > *stopDeadline) {
                mosquitto_disconnect(client);
                mosquitto_loop(client, loopMilliseconds, 1);
                ended = Ended::Stopped;
                break;
            }
        }
    }
    if (rc != MOSQ_ERR_SUCCESS && ended == Ended::Lost)
        *why = rc == MOSQ_ERR_EAI ? QStringLiteral("вузол не знайдено")
               : rc == MOSQ_ERR_TLS
                   ? QStringLiteral("помилка TLS: сертифікат брокера не підтверджено центром "
                                    "сертифікації (--mqtt-ca) або з'єднання TLS не вдалося")
                   : QString::fromLocal8Bit(mosquitto_strerror(rc));
    *wasConnected = everConnected_;
    everConnected_ = false;
    connected_ = false;
    mosquitto_destroy(client);
    std::lock_guard lock(mutex_);
    if (stopping_)
        ended = Ended::Stopped;
    return ended;
}

void MqttPublisher::pump(mosquitto* client) {
    std::lock_guard lock(mutex_);
    while (queue_.inFlight() < window) {
        const QByteArray* payload = queue_.nextToSend();
        if (!payload)
            break;
        int messageId = 0;
        if (mosquitto_publish(client, &messageId, readingTopic_.constData(), int(payload->size()),
                              payload->constData(), 1, false) != MOSQ_ERR_SUCCESS)
            break;
        queue_.markSent(messageId);
    }
    waiting_ = queue_.size();
    if (!statusSent_) {
        int messageId = 0;
        if (mosquitto_publish(client, &messageId, statusTopic_.constData(), int(status_.size()),
                              status_.constData(), 1, true) == MOSQ_ERR_SUCCESS) {
            statusSent_ = true;
            if (status_ == "offline")
                offlineMid_ = messageId;
        }
    }
    const auto now = SteadyClock::now();
    if (current_ && now - currentSentAt_ >= 1s) {
        mosquitto_publish(client, nullptr, currentTopic_.constData(), int(current_->size()),
                          current_->constData(), 0, true);
        current_.reset();
        currentSentAt_ = now;
    }
}

void MqttPublisher::onConnect(int rc) {
    if (rc != 0) {
        refusal_ = rc;
        return;
    }
    connected_ = true;
    everConnected_ = true;
    const bool wasDown = lostShown_;
    lostShown_ = false;
    refusedShown_ = false;
    report(Link::Connected, 0s,
           wasDown ? QStringLiteral("MQTT: з'єднано з брокером %1 знову; покази з черги "
                                    "надсилаються")
                         .arg(settings_.url.brokerText())
                   : QStringLiteral("MQTT: з'єднано з брокером %1, тема %2")
                         .arg(settings_.url.brokerText(), settings_.url.topic));
}

void MqttPublisher::onPublish(int messageId) {
    std::lock_guard lock(mutex_);
    if (offlineMid_ == messageId)
        offlineAcknowledged_ = true;
    queue_.acknowledge(messageId);
    waiting_ = queue_.size();
}

void MqttPublisher::connectCallback(mosquitto*, void* self, int rc) {
    static_cast<MqttPublisher*>(self)->onConnect(rc);
}

void MqttPublisher::disconnectCallback(mosquitto*, void* self, int) {
    static_cast<MqttPublisher*>(self)->connected_ = false;
}

void MqttPublisher::publishCallback(mosquitto*, void* self, int messageId) {
    static_cast<MqttPublisher*>(self)->onPublish(messageId);
}

} // namespace vezha
