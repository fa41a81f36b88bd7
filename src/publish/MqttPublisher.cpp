/*
 * Publishes a session's readings to an MQTT broker through libmosquitto, on a worker thread
 * started by `start` and stopped by `finish`. The caller only announces readings; the worker reads
 * them from the data file through `DataFileOutbox` and sends them at QoS 2, a window at a time.
 * Acknowledgements advance a file position in order, which is saved so that a later run resumes
 * after what the broker confirmed. Status, alarm and the value of the moment are held under
 * `mutex_` and sent by `pump`. Failed sessions retry after doubling pauses.
 */
#include "MqttPublisher.h"

#include "OutboxState.h"
#include "ReadingMessage.h"
#include "SessionFileNames.h"

#include <mosquitto.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMetaObject>
#include <QSysInfo>

namespace vezha {

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// The pause before reconnecting starts here and doubles after each failed session: 1, 2, 4, 8, 16,
// then 30 s as the cap. It returns to 1 s after a session that had connected.
constexpr std::chrono::seconds firstPause = 1s;
constexpr std::chrono::seconds longestPause = 30s;
// A connect not acknowledged within this time ends the session as lost. `finish` also waits this
// long beyond its graces.
constexpr std::chrono::seconds connectTimeout = 10s;
// Acknowledgements are kept on disk at most this often: a crash sends again what came since.
constexpr std::chrono::seconds saveEvery = 1s;
// The data file is looked at this often when no reading has said it grew.
constexpr std::chrono::seconds lookEvery = 1s;
// After the readings, the last "offline" is waited for this long.
constexpr std::chrono::seconds offlineGrace = 1s;
// The keep-alive interval passed with each connect.
constexpr int keepAliveSeconds = 20;
// Readings on their way at once. libmosquitto has at most 20 messages in flight (the rest wait
// in it), as many as Mosquitto takes from a client by default: a client that sends more QoS 2
// messages unacknowledged is disconnected. The readings leave room for the state and the value.
constexpr std::size_t window = 16;
// Given to libmosquitto as MOSQ_OPT_SEND_MAXIMUM.
constexpr int sendMaximum = 20;
// Records read from the file in one refill; a full batch means more is waiting.
constexpr qsizetype readAhead = 1000;
// The longest each pass of mosquitto_loop waits, which bounds how soon the worker notices a stop
// or a new reading.
constexpr int loopMilliseconds = 100;
// QoS 2, so the broker takes each reading once even when it is sent again after a reconnect.
constexpr int readingQos = 2;
// Not 0: a broker passes messages of QoS 0 ahead of those waiting for a busy subscriber, so the
// last value could come after "offline".
constexpr int currentQos = 1;

// Turns a CONNACK code into the text shown; codes not listed use libmosquitto's own wording.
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

// Whether libmosquitto holds a message it was given: it queues one before sending it, so a send
// that failed on a broken connection still goes out again on the next one.
bool queued(int rc, int messageId) {
    // Success or a connection error counts as held only when libmosquitto gave the message an id.
    // Any other code means the message was refused and the caller tries again.
    switch (rc) {
    case MOSQ_ERR_SUCCESS:
    case MOSQ_ERR_NO_CONN:
    case MOSQ_ERR_CONN_LOST:
    case MOSQ_ERR_ERRNO:
        return messageId != 0;
    default:
        return false;
    }
}

// Normal breaks out of the switch, so any state not listed also gives "normal".
QByteArray alarmKeyword(ReadingPublisher::AlarmState state) {
    switch (state) {
    case ReadingPublisher::AlarmState::High:
        return "high";
    case ReadingPublisher::AlarmState::Low:
        return "low";
    case ReadingPublisher::AlarmState::Rate:
        return "rate";
    case ReadingPublisher::AlarmState::Silent:
        return "silent";
    case ReadingPublisher::AlarmState::NoTarget:
        return "no-target";
    case ReadingPublisher::AlarmState::Deviation:
        return "deviation";
    case ReadingPublisher::AlarmState::Normal:
        break;
    }
    return "normal";
}

} // namespace

MqttPublisher::MqttPublisher(MqttSettings settings, QObject* parent)
    : ReadingPublisher(parent), settings_(std::move(settings)), readingTopic_(topic("reading")),
      currentTopic_(topic("current")), statusTopic_(topic("status")), alarmTopic_(topic("alarm")) {
    // The library is set up before `configure` creates the client; the destructor cleans it up
    // only after destroying the client.
    mosquitto_lib_init();
    configure();
}

MqttPublisher::~MqttPublisher() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, because the worker's waits test `stopping_` in their predicates;
        // the notify then wakes any such wait.
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined before the client is destroyed, because the worker uses the client until it ends.
    if (worker_.joinable())
        worker_.join();
    if (client_)
        mosquitto_destroy(client_);
    mosquitto_lib_cleanup();
}

// The id depends on the host name and the absolute path of the session's data file. The same
// session on the same machine therefore reconnects as the same client, cut to 16 hex digits of
// SHA-1.
QString MqttPublisher::clientIdFor(const QString& baseName) {
    const QByteArray where =
        QSysInfo::machineHostName().toUtf8() + '\n' +
        QFileInfo(SessionFileNames::data(baseName)).absoluteFilePath().toUtf8();
    return QStringLiteral("vezha-") +
           QString::fromLatin1(
               QCryptographicHash::hash(where, QCryptographicHash::Sha1).toHex().left(16));
}

QByteArray MqttPublisher::topic(const char* leaf) const {
    return settings_.url.topic.toUtf8() + '/' + leaf;
}

bool MqttPublisher::check(int rc, const QString& what) {
    // Only the first failure is kept. Once `setupError_` is set, later checks return false without
    // replacing it, and `start` refuses to run.
    if (rc == MOSQ_ERR_SUCCESS || !setupError_.isEmpty())
        return setupError_.isEmpty();
    setupError_ = QStringLiteral("MQTT: не вдалося задати %1: %2. З'єднання не встановлюється.")
                      .arg(what, QString::fromLocal8Bit(mosquitto_strerror(rc)));
    return false;
}

// Every call is checked: a TLS or login set-up that failed must not connect without it.
void MqttPublisher::configure() {
    // Clean session is off, so the broker keeps this client id's unfinished QoS 1 and 2 exchanges
    // across reconnects. `this` is the user data that the static callbacks cast back.
    client_ = mosquitto_new(settings_.clientId.toUtf8().constData(), false, this);
    if (!client_) {
        setupError_ = QStringLiteral("MQTT: не вдалося створити клієнта (ідентифікатор «%1»)")
                          .arg(settings_.clientId);
        return;
    }
    check(mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311),
          QStringLiteral("версію протоколу"));
    check(mosquitto_int_option(client_, MOSQ_OPT_SEND_MAXIMUM, sendMaximum),
          QStringLiteral("кількість повідомлень у дорозі"));
    check(mosquitto_int_option(client_, MOSQ_OPT_TCP_NODELAY, 1), QStringLiteral("TCP_NODELAY"));
    const QByteArray offline = "offline";
    // A retained "offline" at QoS 1 on the status topic, which the broker sends out when the link
    // drops without a proper disconnect.
    check(mosquitto_will_set(client_, statusTopic_.constData(), int(offline.size()),
                             offline.constData(), 1, true),
          QStringLiteral("останню волю (тема «%1»)").arg(QString::fromUtf8(statusTopic_)));
    if (!settings_.user.isEmpty()) {
        const QByteArray password = settings_.password.toUtf8();
        // A user with an empty password sends the user name alone.
        check(mosquitto_username_pw_set(client_, settings_.user.toUtf8().constData(),
                                        settings_.password.isEmpty() ? nullptr
                                                                     : password.constData()),
              QStringLiteral("ім'я користувача й пароль"));
    }
    if (settings_.url.tls) {
        // Without a CA file, TLS checks the broker against the system's certificates.
        if (settings_.caFile.isEmpty())
            check(mosquitto_int_option(client_, MOSQ_OPT_TLS_USE_OS_CERTS, 1),
                  QStringLiteral("TLS із системними сертифікатами"));
        else
            check(mosquitto_tls_set(client_, settings_.caFile.toLocal8Bit().constData(), nullptr,
                                    nullptr, nullptr, nullptr),
                  QStringLiteral("TLS із сертифікатом «%1»").arg(settings_.caFile));
    }
    mosquitto_connect_callback_set(client_, &MqttPublisher::connectCallback);
    mosquitto_disconnect_callback_set(client_, &MqttPublisher::disconnectCallback);
    mosquitto_publish_callback_set(client_, &MqttPublisher::publishCallback);
}

void MqttPublisher::setSession(const QString& baseName, const TextFormats& formats) {
    // Ignored once the worker runs, since the worker uses `outbox_`, `stateFile_` and `session_`.
    if (worker_.joinable())
        return;
    outbox_ = std::make_unique<DataFileOutbox>(SessionFileNames::data(baseName), formats);
    stateFile_ = OutboxState::fileName(baseName);
    session_ = QFileInfo(baseName).fileName();
}

void MqttPublisher::start() {
    // Never started with a setup error, so a client lacking its TLS or login set-up does not
    // connect.
    if (worker_.joinable() || !setupError_.isEmpty())
        return;
    // What the file holds now was recorded before this run: all later bytes are this run's.
    if (outbox_)
        sizeAtStart_ = outbox_->size();
    // All the rest, from taking up the outbox onward, happens on this thread.
    worker_ = std::thread([this] { run(); });
}

void MqttPublisher::reading(const QDateTime&, qint32) {
    // Only the count and the flag change here; the worker reads the reading itself from the file.
    ++announced_;
    grown_ = true;
    if (link_ != Link::Connected)
        emit statusChanged(); // the count waiting grows
}

void MqttPublisher::current(const QDateTime& time, qint32 temperature) {
    std::lock_guard lock(mutex_);
    // Only the newest value is kept: one set before `pump` sends replaces the earlier one.
    current_ = ReadingMessage::current(time, temperature);
}

void MqttPublisher::pyrometerState(PyrometerState state) {
    QByteArray text = "online";
    if (state == PyrometerState::NoData)
        text = "no-data";
    else if (state == PyrometerState::ConnectionLost)
        text = "connection-lost";
    std::lock_guard lock(mutex_);
    // A repeated state is not sent again, and no state is accepted after the stop.
    if (text == status_ || stopping_)
        return;
    status_ = text;
    statusSent_ = false;
}

void MqttPublisher::alarm(AlarmState state, qint32 value, const QDateTime& time) {
    std::lock_guard lock(mutex_);
    alarm_ = ReadingMessage::alarm(alarmKeyword(state), value, time);
    alarmSent_ = false;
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
        // Seconds to the next attempt, rounded up and not below 0.
        const auto left = std::max(
            0s, std::chrono::ceil<std::chrono::seconds>(nextAttempt_ - SteadyClock::now()));
        text = QStringLiteral("MQTT: %1 %2, спроба через %3 с")
                   .arg(broker, link_ == Link::Refused ? QStringLiteral("відмовив")
                                                       : QStringLiteral("недоступний"))
                   .arg(left.count());
        break;
    }
    }
    // Records in the file at start, plus those announced since, minus those acknowledged. For
    // example, 100 + 40 − 120 = 20, which is shown because it exceeds the window of 16.
    const qint64 waiting = recordsAtStart_ + announced_ - acknowledgedCount_;
    if (waiting > qint64(window))
        text += QStringLiteral(", у черзі %1").arg(waiting);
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
    {
        std::unique_lock lock(mutex_);
        // The worker sends what it can within the grace; a connect under way gets its timeout.
        wake_.wait_for(lock, finishGrace + offlineGrace + connectTimeout, [this] { return done_; });
    }
    // Whatever is still unacknowledged after the wait stays in the file and is reported once.
    const qint64 left = recordsAtStart_ + announced_ - acknowledgedCount_;
    if (left > 0)
        emit message(QStringLiteral("MQTT: брокер не підтвердив показів: %1. Вони є у файлі "
                                    "даних і підуть брокерові, щойно запис продовжиться з "
                                    "--continue.")
                         .arg(left));
}

void MqttPublisher::report(Link link, std::chrono::seconds retry, const QString& text) {
    // Queued onto the object's own thread, so `link_` and `nextAttempt_` are written only on the
    // thread where `statusText` reads them.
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

void MqttPublisher::say(const QString& text) {
    QMetaObject::invokeMethod(
        this, [this, text] { emit message(text); }, Qt::QueuedConnection);
}

// Where this run takes up the session: after what the broker acknowledged, as the state file
// beside the session says, when that is of this very file. A session without one (recorded
// before without MQTT, or new) starts with the readings of this run.
void MqttPublisher::takeUpOutbox() {
    if (!outbox_)
        return;
    qint64 lastStart = 0;
    // The whole records in the file when `start` was called. `lastStart` is where the last of them
    // begins.
    const DataFileOutbox::Position atStart = outbox_->count(sizeAtStart_, &lastStart);
    recordsAtStart_ = atStart.record;
    const std::optional<OutboxState> state = OutboxState::load(stateFile_);
    // A saved position is used only if it lies within the file as it stood at start and the bytes
    // just before it equal the saved tail. This rejects a state left beside another file of the
    // same name.
    if (state && state->record <= atStart.record && state->offset <= atStart.offset &&
        outbox_->endsWith(state->offset, state->tail)) {
        acknowledged_ = {state->record, state->offset};
        acknowledgedTail_ = state->tail;
    } else {
        // Otherwise everything from earlier runs counts as acknowledged. The last record's bytes,
        // read from where it begins, become the tail.
        acknowledged_ = atStart;
        if (atStart.record > 0) {
            const auto batch = outbox_->read({atStart.record - 1, lastStart}, 1);
            if (!batch.records.empty())
                acknowledgedTail_ = batch.records.front().bytes;
        }
    }
    next_ = acknowledged_;
    acknowledgedCount_ = acknowledged_.record;
    stateDirty_ = true;
    // Saved at once, so the state file matches the position just chosen.
    saveState(true);
    if (const qint64 behind = atStart.record - acknowledged_.record; behind > 0)
        say(QStringLiteral("MQTT: брокер ще не підтвердив показів із файлу даних: %1; вони "
                           "надсилаються першими, по порядку")
                .arg(behind));
}

void MqttPublisher::saveState(bool now) {
    if (!stateDirty_ || !outbox_)
        return;
    const auto time = SteadyClock::now();
    // Unforced saves happen at most once per `saveEvery`; `stateDirty_` keeps the latest position
    // waiting for the next save.
    if (!now && time - savedAt_ < saveEvery)
        return;
    savedAt_ = time;
    stateDirty_ = false;
    const auto failure =
        OutboxState{acknowledged_.record, acknowledged_.offset, acknowledgedTail_}.save(stateFile_);
    // A save error is said once, then not again until a save succeeds.
    if (failure && !fileErrorShown_)
        say(QStringLiteral("MQTT: ") + failure->message());
    fileErrorShown_ = failure.has_value();
}

void MqttPublisher::run() {
    takeUpOutbox();
    std::chrono::seconds pause = firstPause;
    for (;;) {
        bool wasConnected = false;
        QString why;
        const Ended ended = session(&wasConnected, &why);
        // Forced after every session, so a lost connection does not lose the acknowledgements it
        // received.
        saveState(true);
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
            // `lostShown_` too, so a loss after a refusal is not told separately. `onConnect`
            // reads it to say "connected again".
            lostShown_ = true;
        } else if (!lostShown_) {
            text = wasConnected ? QStringLiteral("MQTT: зв'язок із брокером %1 утрачено (%2). "
                                                 "Покази чекають у файлі даних; запис у файли "
                                                 "триває.")
                                : QStringLiteral("MQTT: брокер %1 недоступний (%2). Покази "
                                                 "чекають у файлі даних; запис у файли триває.");
            text = text.arg(broker, why);
            lostShown_ = true;
        }
        report(ended == Ended::Refused ? Link::Refused : Link::Unreachable, pause, text);

        std::unique_lock lock(mutex_);
        // Wakes early when `finish` sets `stopping_`; the loop then ends without connecting again.
        if (wake_.wait_for(lock, pause, [this] { return stopping_; }))
            break;
        pause = std::min(pause * 2, longestPause);
    }
    saveState(true);
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    wake_.notify_all();
}

MqttPublisher::Ended MqttPublisher::session(bool* wasConnected, QString* why) {
    // Per-session state: the last session's refusal, "offline" id and link flag must not carry
    // over.
    connected_ = false;
    refusal_.reset();
    offlineMid_.reset();
    offlineAcknowledged_ = false;
    {
        std::lock_guard lock(mutex_);
        // Status and alarm are sent again on every connection, since the broker may have lost or
        // replaced them.
        statusSent_ = false;
        alarmSent_ = false;
    }

    // The same client each time: the readings it has on their way go again, under their own
    // message ids, so the broker knows the ones it already has.
    Ended ended = Ended::Lost;
    // A failure to begin connecting ends the session at once, with that code giving the reason.
    int rc = mosquitto_connect_async(client_, settings_.url.host.toUtf8().constData(),
                                     settings_.url.port, keepAliveSeconds);
    const auto connectDeadline = SteadyClock::now() + connectTimeout;
    std::optional<SteadyClock::time_point> stopDeadline;
    while (rc == MOSQ_ERR_SUCCESS) {
        // One pass of network work, waiting up to 100 ms. `onConnect` and `onPublish` run inside
        // it, on this thread.
        rc = mosquitto_loop(client_, loopMilliseconds, 1);
        if (refusal_) {
            *why = refusalText(*refusal_);
            ended = Ended::Refused;
            break;
        }
        if (rc != MOSQ_ERR_SUCCESS)
            break;
        const auto now = SteadyClock::now();
        // The grace starts at the first pass that sees `stopping_`.
        if (!stopDeadline) {
            std::lock_guard lock(mutex_);
            if (stopping_)
                stopDeadline = now + finishGrace;
        }
        // Ends the session when it is not connected by the deadline, or not connected at all once
        // stopping.
        if (!connected_ && (stopDeadline || now > connectDeadline)) {
            *why = QStringLiteral("немає відповіді за %1 с").arg(connectTimeout.count());
            ended = stopDeadline ? Ended::Stopped : Ended::Lost;
            break;
        }
        if (!connected_)
            continue;
        // Readings go before `pump`, which sends nothing once stopping so that the stop's own
        // messages come last.
        sendReadings(stopDeadline.has_value());
        saveState(false);
        pump();
        if (stopDeadline) {
            // The readings first, as long as the grace lasts; then the value of the moment and,
            // last of all, "offline".
            const bool readingsDone = pending_.empty() && inFlight_.empty() &&
                                      (!outbox_ || next_.offset >= outbox_->size());
            // Happens once per session: `offlineMid_` holds the id of "offline" once it is queued.
            if (!offlineMid_ && (readingsDone || now > *stopDeadline)) {
                std::lock_guard lock(mutex_);
                if (current_)
                    publishHeld(currentTopic_, *current_, currentQos, true);
                current_.reset();
                offlineMid_ = publishHeld(statusTopic_, "offline", 1, true);
                // If "offline" could not be queued, the disconnect follows without waiting.
                offlineAcknowledged_ = !offlineMid_; // nothing to wait for
            }
            // Disconnects once "offline" is acknowledged, or `offlineGrace` past the grace
            // otherwise. One more pass lets the disconnect go out.
            if (offlineAcknowledged_ || now > *stopDeadline + offlineGrace) {
                mosquitto_disconnect(client_);
                mosquitto_loop(client_, loopMilliseconds, 1);
                ended = Ended::Stopped;
                break;
            }
        }
    }
    // Gives the loop's error as the reason only for a plain loss; a refusal or timeout already set
    // its own.
    if (rc != MOSQ_ERR_SUCCESS && ended == Ended::Lost)
        *why = rc == MOSQ_ERR_EAI ? QStringLiteral("вузол не знайдено")
               : rc == MOSQ_ERR_TLS
                   ? QStringLiteral("помилка TLS: сертифікат брокера не підтверджено центром "
                                    "сертифікації (--mqtt-ca) або з'єднання TLS не вдалося")
                   : QString::fromLocal8Bit(mosquitto_strerror(rc));
    *wasConnected = everConnected_;
    // Reported for this session and reset, so `run` restores the short pause only after a session
    // that connected.
    everConnected_ = false;
    connected_ = false;
    std::lock_guard lock(mutex_);
    // A stop that arrives while ending for another reason still counts as a stop, so `run` does
    // not retry.
    if (stopping_)
        ended = Ended::Stopped;
    return ended;
}

void MqttPublisher::refill() {
    // Reads only once `pending_` is empty, so records enter it once and in order.
    if (!outbox_ || !pending_.empty())
        return;
    const auto now = SteadyClock::now();
    // Reads when a reading was announced or a full batch left more, and otherwise at most every
    // `lookEvery`; the exchange clears the flag.
    if (!grown_.exchange(false) && now - lookedAt_ < lookEvery)
        return;
    lookedAt_ = now;
    DataFileOutbox::Batch batch = outbox_->read(next_, readAhead);
    if (batch.error) {
        // The error is said once; the read is tried again on a later turn.
        if (!fileErrorShown_)
            say(QStringLiteral("MQTT: ") + batch.error->message());
        fileErrorShown_ = true;
        return;
    }
    if (batch.damaged)
        say(QStringLiteral("MQTT: запис у рядку %1 файлу даних «%2» пошкоджено (%3); його не "
                           "надіслано")
                .arg(batch.damaged->line)
                .arg(outbox_->fileName(), batch.damaged->message));
    // Moves past a damaged record too, so it is never read again.
    next_ = batch.after;
    for (auto& record : batch.records)
        pending_.push_back(std::move(record));
    if (qsizetype(batch.records.size()) == readAhead)
        grown_ = true; // there is more behind the batch
}

void MqttPublisher::sendReadings(bool stopping) {
    // While stopping, every turn reads the file, to send everything it holds by now.
    if (stopping)
        grown_ = true; // everything the file holds by now
    // At most 16 readings unacknowledged at once.
    while (inFlight_.size() < window) {
        refill();
        if (pending_.empty())
            break;
        const DataFileOutbox::Record& record = pending_.front();
        const QByteArray payload = ReadingMessage::reading(QDateTime(record.date, record.time),
                                                           record.value, session_, record.number);
        const std::optional<int> messageId = publishHeld(readingTopic_, payload, readingQos, false);
        // Not queued: the record stays first in `pending_`.
        if (!messageId)
            break; // tried again on the next turn of the loop
        // Moved into `inFlight_` with its id, in file order, until the broker acknowledges it.
        inFlight_.push_back({*messageId, std::move(pending_.front()), false});
        pending_.pop_front();
    }
}

std::optional<int> MqttPublisher::publishHeld(const QByteArray& topic, const QByteArray& payload,
                                              int qos, bool retain) {
    int messageId = 0;
    const int rc = mosquitto_publish(client_, &messageId, topic.constData(), int(payload.size()),
                                     payload.constData(), qos, retain);
    // An id only for a message libmosquitto holds, so callers can tell a send to retry.
    return queued(rc, messageId) ? std::optional(messageId) : std::nullopt;
}

void MqttPublisher::pump() {
    std::lock_guard lock(mutex_);
    if (stopping_)
        return; // the last messages are the stop's
    if (alarm_ && !alarmSent_) {
        // Marked sent only when queued; otherwise it is tried on the next turn.
        alarmSent_ = publishHeld(alarmTopic_, *alarm_, 1, true).has_value();
    }
    if (!statusSent_) {
        statusSent_ = publishHeld(statusTopic_, status_, 1, true).has_value();
    }
    const auto now = SteadyClock::now();
    // The value of the moment goes at most once a second, and the newest replaces older ones
    // meanwhile. It is not retried if the send fails.
    if (current_ && now - currentSentAt_ >= 1s) {
        publishHeld(currentTopic_, *current_, currentQos, true);
        current_.reset();
        currentSentAt_ = now;
    }
}

void MqttPublisher::onConnect(int rc) {
    // A nonzero CONNACK: the session loop sees `refusal_` after this pass and ends as refused.
    if (rc != 0) {
        refusal_ = rc;
        return;
    }
    connected_ = true;
    everConnected_ = true;
    // `lostShown_` being set means a loss or refusal was told, so the message says "connected
    // again".
    const bool wasDown = lostShown_;
    lostShown_ = false;
    refusedShown_ = false;
    report(Link::Connected, 0s,
           wasDown ? QStringLiteral("MQTT: з'єднано з брокером %1 знову; покази, яких він ще не "
                                    "підтвердив, надсилаються")
                         .arg(settings_.url.brokerText())
                   : QStringLiteral("MQTT: з'єднано з брокером %1, тема %2")
                         .arg(settings_.url.brokerText(), settings_.url.topic));
}

void MqttPublisher::onPublish(int messageId) {
    // The stop's "offline" being acknowledged lets the session disconnect.
    if (offlineMid_ == messageId)
        offlineAcknowledged_ = true;
    // Marks the first unacknowledged entry that has this id.
    for (InFlight& sent : inFlight_) {
        if (sent.messageId == messageId && !sent.acknowledged) {
            sent.acknowledged = true;
            break;
        }
    }
    // Acknowledged in the file's order only: what a crash leaves unacknowledged goes again.
    while (!inFlight_.empty() && inFlight_.front().acknowledged) {
        const DataFileOutbox::Record& record = inFlight_.front().record;
        // For example, acknowledgements for 7 and 8 with 6 still in flight leave the position at
        // 5. Once 6 comes, the position moves to 8 in one step.
        acknowledged_ = {record.number, record.end};
        acknowledgedTail_ = record.bytes;
        inFlight_.pop_front();
        stateDirty_ = true;
    }
    // The count that `statusText` and `finish` subtract from the records announced.
    acknowledgedCount_ = acknowledged_.record;
}

void MqttPublisher::connectCallback(mosquitto*, void* self, int rc) {
    static_cast<MqttPublisher*>(self)->onConnect(rc);
}

void MqttPublisher::disconnectCallback(mosquitto*, void* self, int) {
    // Only marks the link down, so the session loop skips sending until it is connected again or
    // ends.
    static_cast<MqttPublisher*>(self)->connected_ = false;
}

void MqttPublisher::publishCallback(mosquitto*, void* self, int messageId) {
    static_cast<MqttPublisher*>(self)->onPublish(messageId);
}

} // namespace vezha
