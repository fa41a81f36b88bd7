#pragma once

#include <QDateTime>
#include <QString>

namespace vezha {

// A person's note pinned to a moment of a session: "door opened", "charge loaded". Kept to the
// second, in local time, as the readings are.
struct Note {
    QDateTime at;
    QString text;
    bool operator==(const Note&) const = default;
};

} // namespace vezha
