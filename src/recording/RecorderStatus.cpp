/*
 * Names each recorder state for the status output.
 */
#include "RecorderStatus.h"

namespace vezha {

QString RecorderStatus::stateText(State state) {
    switch (state) {
    case State::Reading:
        return QStringLiteral("читання");
    case State::Reconnecting:
        return QStringLiteral("зв'язок утрачено, відновлення");
    case State::Noise:
        return QStringLiteral("перешкоди на лінії");
    case State::NoData:
        return QStringLiteral("пірометр не надсилає даних");
    }
    // Reached only by a value outside the enum; it gives an empty text.
    return {};
}

} // namespace vezha
