#include "SessionRecorder.h"

#include "DisplayList.h"
#include "ReadingLoop.h"
#include "ReadingPublisher.h"
#include "Readings.h"
#include "RecordLines.h"
#include "SessionFiles.h"
#include "TextFormats.h"

namespace vezha {

SessionRecorder::SessionRecorder(Parts parts, QObject* parent)
    : QObject(parent), p_(parts), files_(std::make_unique<SessionFiles>(p_.formats)) {}

SessionRecorder::~SessionRecorder() = default;

std::optional<FileError> SessionRecorder::create(const QString& baseName, QDate today) {
    auto failure = files_->create(baseName, today);
    filesOpen_ = !failure;
    failing_ = false;
    return failure;
}

std::optional<FileError> SessionRecorder::resume(const QString& baseName, QDate today) {
    auto failure = files_->resume(baseName, today);
    filesOpen_ = !failure;
    failing_ = false;
    return failure;
}

SessionRecorder::Outcome SessionRecorder::record(const ReadingSample& sample) {
    // An old value recorded with a new time would be a false reading: the gap shows instead.
    if (!p_.loop.admit(sample))
        return Outcome::Refused;

    // The sample's one reading of the clock for the date, the time and the graph's x: separate
    // readings could pair one day's date with the next day's time at midnight.
    const QDate today = sample.wall.date();
    const QTime time = sample.wall.time();
    std::optional<FileError> failure;
    if (filesOpen_) {
        // In the files' own shape: after a resume, that of the settings they were written under.
        const TextFormats& texts = files_->formats();
        failure = files_->append(today, texts.dateText(today), texts.timeText(time),
                                 TextFormats::valueText(sample.value));
    }

    if (p_.display && today != listDate_) {
        // Both dates move together while the log can be written; while it cannot, the log's day
        // header waits for it, and the list must not take one at every reading meanwhile.
        p_.display->append(RecordLines::displayDayHeader(p_.formats.dateText(today)));
        listDate_ = today;
    }
    // With the full date as the graph's x, as opened points have: a run across midnight goes on
    // to the right, and readings after an opened file follow it.
    if (p_.readings)
        p_.readings->append(Readings::make(today, time, sample.value, false));

    if (!filesOpen_)
        return Outcome::FileFailed;
    if (failure) {
        // One report per run of failures: the interval may be one second.
        if (!std::exchange(failing_, true))
            emit filesFailed(*failure);
        return Outcome::FileFailed;
    }
    if (std::exchange(failing_, false))
        emit filesRestored();
    ++written_;
    // Only what the files hold, with their time: whole seconds.
    if (publisher_)
        publisher_->reading(sample.wall.addMSecs(-time.msec()), sample.value);
    emit recorded(sample);
    return Outcome::Written;
}

} // namespace vezha
