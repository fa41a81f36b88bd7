/*
 * Follows a data file that is still being written, passing each batch of records the follower
 * reports into the shared readings and display list. Day headers are added where the date changes,
 * and the end line is lifted off and put back last. Starting, stopping and the follower's end each
 * set a status text, which is emitted only when it changes.
 */
#include "DataFileFollowing.h"

#include "DisplayList.h"
#include "Readings.h"
#include "RecordLines.h"

#include <QDir>

namespace vezha {

DataFileFollowing::DataFileFollowing(Parts parts, QObject* parent)
    : QObject(parent), p_(parts), follower_(parts.formats, parts.clock) {
    connect(&follower_, &DataFileFollower::added, this, &DataFileFollowing::add);
    connect(&follower_, &DataFileFollower::ended, this, &DataFileFollowing::ended);
}

DataFileFollowing::~DataFileFollowing() = default;

void DataFileFollowing::start(const QString& fileName, const DataFileFollower::Start& from) {
    follower_.start(fileName, from);
    setStatus(QStringLiteral("Стежу за файлом «%1»").arg(QDir::toNativeSeparators(fileName)));
}

void DataFileFollowing::stop() {
    follower_.stop();
    setStatus({});
}

void DataFileFollowing::add(const DataFileFollower::Added& added) {
    // The end line says where the file ends: it moves on with the file.
    const bool endLine = p_.display.removeLast(RecordLines::endLine());
    if (added.firstLine) {
        // The file was empty when opened: its first records bring what an opening of it shows
        // above them.
        emit graphCaptionChanged(*added.firstLine);
        p_.display.append(QStringList{RecordLines::displayDayHeader(*added.firstLine),
                                      RecordLines::displayHeading1(),
                                      RecordLines::displayHeading2()});
    }
    const Readings::Set& set = added.records;
    for (std::size_t i = 0; i < set.readings.size(); ++i) {
        const Reading& reading = set.readings[i];
        const QString dayText = set.dayTexts.value(reading.day);
        // E.g. the last reading is dated 3 May and the next 4 May: a day header with 4 May's text
        // goes before it. An empty readings list gets no header here.
        if (!p_.readings.isEmpty() && p_.readings.at(p_.readings.count() - 1).day != reading.day)
            p_.display.append(RecordLines::displayDayHeader(dayText));
        // value() gives an empty string when a reading has no own time text at that index.
        p_.readings.appendOpened(reading, dayText, set.ownTimeTexts.value(qsizetype(i)));
    }
    if (endLine)
        p_.display.append(RecordLines::endLine());
}

void DataFileFollowing::ended(const ReadError& why) {
    // A line of 0 or less means the error names no line, so only the message is shown.
    const QString reason =
        why.line > 0 ? QStringLiteral("рядок %1: %2").arg(why.line).arg(why.message) : why.message;
    setStatus(QStringLiteral("Стеження за файлом «%1» припинено: %2")
                  .arg(QDir::toNativeSeparators(follower_.fileName()), reason));
}

void DataFileFollowing::setStatus(const QString& text) {
    // Setting the same text again emits nothing.
    if (status_ == text)
        return;
    status_ = text;
    emit statusChanged(status_);
}

} // namespace vezha
