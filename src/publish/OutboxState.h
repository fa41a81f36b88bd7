#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vezha {

// How far the broker has acknowledged a session's readings, kept in a small file beside the
// session (base + ".mqtt") so that a later run goes on from there, also after a crash. Written
// whole: a temporary file renamed over the old one, so a power cut leaves the old or the new.
struct OutboxState {
    qint64 record = 0; // readings of the data file acknowledged, all of them from the first
    qint64 offset = 0; // the data file's bytes they take
    QByteArray tail;   // the last one's bytes as the file holds them: tells it is the same file

    static QString fileName(const QString& baseName); // base + ".mqtt"

    // Nothing when the file is missing or is not one of these.
    static std::optional<OutboxState> load(const QString& fileName);
    std::optional<FileError> save(const QString& fileName) const;
};

} // namespace vezha
