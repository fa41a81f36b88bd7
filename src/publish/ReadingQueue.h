#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace vezha {

// Readings waiting for the broker, oldest first. A reading leaves only when the broker has
// acknowledged it, so one sent just before a connection broke is sent again, in its place.
// When the queue is full the oldest reading goes, and is counted.
class ReadingQueue {
public:
    static constexpr std::size_t defaultCapacity = 100'000;

    explicit ReadingQueue(std::size_t capacity = defaultCapacity) : capacity_(capacity) {}

    void push(QByteArray payload);
    // The next reading not yet sent on this connection, or nullptr.
    const QByteArray* nextToSend() const;
    // The reading nextToSend() gave went out under this message id.
    void markSent(int messageId);
    // The broker acknowledged a message; readings leave from the front once acknowledged.
    void acknowledge(int messageId);
    // A new connection: everything unacknowledged goes again, from the oldest.
    void resendAll();

    std::size_t size() const { return entries_.size(); }
    std::size_t inFlight() const { return sent_; }
    std::uint64_t dropped() const { return dropped_; }

private:
    struct Entry {
        QByteArray payload;
        int messageId = 0; // 0: not sent on this connection
        bool acknowledged = false;
    };
    std::deque<Entry> entries_;
    std::size_t capacity_;
    std::size_t sent_ = 0; // entries at the front that went out on this connection
    std::uint64_t dropped_ = 0;
};

} // namespace vezha
