#pragma once

#include "DataFileOutbox.h"
#include "MqttSettings.h"
#include "ReadingPublisher.h"

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

struct mosquitto;

namespace vezha {

// Publishes the recorder's readings to an MQTT broker through libmosquitto, on a thread of its
// own: a broker that is slow, away or refusing never holds up a reading.
//
// The session's data file is the outbox. Readings are read back from it, in order, and sent with
// QoS 2 under a client id fixed for the session on a lasting session (clean session off), so
// that across reconnections the broker takes each once. How far the broker has acknowledged is
// kept in a small file beside the session (OutboxState), so a run that continues the session
// first sends what an earlier one left unacknowledged, after a crash too. Nothing waits in memory
// but a window of readings on their way. Between attempts the pause grows from 1 s to 30 s.
class MqttPublisher : public ReadingPublisher {
    Q_OBJECT
public:
    explicit MqttPublisher(MqttSettings settings, QObject* parent = nullptr);
    ~MqttPublisher() override;

    // Why the client could not be set up as asked (TLS, login, an option), in Ukrainian; empty
    // when it was. Such a publisher never connects: never in plain text instead of TLS.
    QString setupError() const { return setupError_; }
    // The client id of the session with this base name on this machine: short enough for any
    // broker (23 characters at most).
    static QString clientIdFor(const QString& baseName);

    void setSession(const QString& baseName, const TextFormats& formats) override;
    void start() override;
    void reading(const QDateTime& time, qint32 temperature) override;
    void current(const QDateTime& time, qint32 temperature) override;
    void pyrometerState(PyrometerState state) override;
    void alarm(AlarmState state, qint32 value, const QDateTime& time) override;
    QString statusText() const override;
    void finish() override;

    // How long finish() waits for the readings still unacknowledged and the last "offline".
    static constexpr std::chrono::seconds finishGrace{3};

private:
    enum class Link { Connecting, Connected, Unreachable, Refused };
    enum class Ended { Lost, Refused, Stopped };
    struct InFlight {
        int messageId = 0;
        DataFileOutbox::Record record;
        bool acknowledged = false;
    };

    void configure();
    bool check(int rc, const QString& what);
    void run();
    void takeUpOutbox();
    Ended session(bool* wasConnected, QString* why);
    void pump();
    // The message id of a message libmosquitto now holds and sends, also after a reconnection.
    std::optional<int> publishHeld(const QByteArray& topic, const QByteArray& payload, int qos,
                                   bool retain);
    void sendReadings(bool stopping);
    void refill();
    void saveState(bool now);
    // Worker to the object's thread: the link's new state and what to say about it.
    void report(Link link, std::chrono::seconds retry, const QString& text);
    void say(const QString& text);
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
    const QByteArray alarmTopic_;
    mosquitto* client_ = nullptr;
    QString setupError_;

    // Set before the worker starts.
    std::unique_ptr<DataFileOutbox> outbox_;
    QString stateFile_;
    QString session_;
    qint64 sizeAtStart_ = 0;

    // Shared by the recorder's thread and the worker.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<QByteArray> current_; // the latest value not yet sent
    QByteArray status_ = "online";
    bool statusSent_ = false;
    std::optional<QByteArray> alarm_; // the latest change, sent again on each connection
    bool alarmSent_ = false;
    bool stopping_ = false;
    bool done_ = false;
    std::atomic<bool> grown_{true}; // the data file has a new reading

    // The worker's own.
    bool connected_ = false;
    bool everConnected_ = false; // in this session
    std::optional<int> refusal_; // the CONNACK code of a refused connection
    std::optional<int> offlineMid_;
    bool offlineAcknowledged_ = false;
    bool lostShown_ = false;    // the outage was announced
    bool refusedShown_ = false; // the refusal was announced
    bool fileErrorShown_ = false;
    std::chrono::steady_clock::time_point currentSentAt_{};
    std::chrono::steady_clock::time_point lookedAt_{};
    std::chrono::steady_clock::time_point savedAt_{};
    std::deque<DataFileOutbox::Record> pending_; // read, not yet sent
    std::deque<InFlight> inFlight_;              // sent, in the order of the file
    DataFileOutbox::Position next_;              // after the last record read
    DataFileOutbox::Position acknowledged_;      // all up to here
    QByteArray acknowledgedTail_;
    bool stateDirty_ = false;

    // Read by the object's thread.
    std::atomic<qint64> recordsAtStart_{0};
    std::atomic<qint64> acknowledgedCount_{0};
    qint64 announced_ = 0; // readings appended in this run

    // The object's thread: what the status line says.
    Link link_ = Link::Connecting;
    std::chrono::steady_clock::time_point nextAttempt_{};

    std::thread worker_;
};

} // namespace vezha
