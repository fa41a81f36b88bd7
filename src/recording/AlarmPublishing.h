#pragma once

#include "AlarmMonitor.h"
#include "ReadingPublisher.h"

namespace vezha {

// An alarm change as the publisher tells it, from the window and vezha-record alike.
inline void publishAlarm(ReadingPublisher& publisher, const AlarmChange& change) {
    using Published = ReadingPublisher::AlarmState;
    Published state = Published::Normal;
    switch (change.state) {
    case AlarmState::High:
        state = Published::High;
        break;
    case AlarmState::Low:
        state = Published::Low;
        break;
    case AlarmState::Rate:
        state = Published::Rate;
        break;
    case AlarmState::Deviation:
        state = Published::Deviation;
        break;
    case AlarmState::Normal:
        break;
    }
    publisher.alarm(state, change.value, change.time);
}

} // namespace vezha
