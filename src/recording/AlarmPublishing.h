#pragma once

#include "AlarmMonitor.h"
#include "ReadingPublisher.h"

namespace vezha {

// An alarm change as the publisher tells it, from the window and vezha-record alike: the alarm
// in force after it, as a program run at the change hears it (the end of one alarm while another
// lasts is that other one, never "normal").
inline void publishAlarm(ReadingPublisher& publisher, const AlarmChange& change) {
    using Published = ReadingPublisher::AlarmState;
    Published state = Published::Normal;
    switch (change.heard.value_or(change.state)) {
    case AlarmState::High:
        state = Published::High;
        break;
    case AlarmState::Low:
        state = Published::Low;
        break;
    case AlarmState::Rate:
        state = Published::Rate;
        break;
    case AlarmState::Silent:
        state = Published::Silent;
        break;
    case AlarmState::NoTarget:
        state = Published::NoTarget;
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
