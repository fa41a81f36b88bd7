/*
 * Keeps readings in a deque. The first sent_ entries have gone out on the current connection and
 * the rest wait behind them. Entries leave only from the front, so order holds across reconnects.
 */
#include "ReadingQueue.h"

namespace vezha {

void ReadingQueue::push(QByteArray payload) {
    if (capacity_ == 0)
        return;
    // When an in-flight entry is dropped, sent_ shrinks with it, so sent_ still counts only
    // entries at the front.
    while (entries_.size() >= capacity_) {
        entries_.pop_front();
        if (sent_ > 0)
            --sent_;
        ++dropped_;
    }
    entries_.push_back({std::move(payload)});
}

const QByteArray* ReadingQueue::nextToSend() const {
    return sent_ < entries_.size() ? &entries_[sent_].payload : nullptr;
}

void ReadingQueue::markSent(int messageId) {
    if (sent_ < entries_.size())
        entries_[sent_++].messageId = messageId;
}

void ReadingQueue::acknowledge(int messageId) {
    for (std::size_t i = 0; i < sent_; ++i) {
        if (entries_[i].messageId == messageId) {
            entries_[i].acknowledged = true;
            break;
        }
    }
    // An acknowledged entry stays behind an unacknowledged one until all entries before it are
    // acknowledged.
    while (!entries_.empty() && sent_ > 0 && entries_.front().acknowledged) {
        entries_.pop_front();
        --sent_;
    }
}

void ReadingQueue::resendAll() {
    for (std::size_t i = 0; i < sent_; ++i)
        entries_[i].messageId = 0, entries_[i].acknowledged = false;
    sent_ = 0;
}

} // namespace vezha
