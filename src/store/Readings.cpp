/*
 * Holds readings as twelve-byte records and makes their texts only when asked. A time comes from
 * the formats unless the reading carries its own text. A date comes from the day texts an opened
 * file supplied, or else from the formats. Each append emits appended with the new index and a
 * count of one; replace swaps in a whole Set and emits reset.
 */
#include "Readings.h"

#include "DateTimeNumber.h"
#include "RecordLines.h"
#include "TextFormats.h"

#include <QDate>
#include <QTime>

namespace vezha {

namespace {
constexpr qint64 kJulianDayOfZero = DateTimeNumber::julianDayOfZero;
} // namespace

Readings::Readings(const TextFormats& formats, QObject* parent)
    : QObject(parent), formats_(formats) {}

Readings::~Readings() = default;

Reading Readings::make(const QDate& date, const QTime& time, qint32 value, bool opened) {
    Reading r;
    // Days are counted from the Julian day of the date-time zero, so Reading::x() gives the
    // date-time number.
    r.day = qint32(date.toJulianDay() - kJulianDayOfZero);
    r.msOfDay = quint32(time.msecsSinceStartOfDay());
    r.opened = opened;
    r.value = value;
    return r;
}

QString Readings::timeText(qsizetype index) const {
    const Reading& r = at(index);
    if (r.ownTimeText)
        return ownTimeTexts_.value(index);
    return formats_.timeText(QTime::fromMSecsSinceStartOfDay(int(r.msOfDay)));
}

QString Readings::dateText(qsizetype index) const {
    const Reading& r = at(index);
    // A day text stored for an opened file wins over formatting the date anew.
    const auto known = dayTexts_.constFind(r.day);
    if (known != dayTexts_.constEnd())
        return *known;
    return formats_.dateText(QDate::fromJulianDay(kJulianDayOfZero + r.day));
}

QString Readings::label(qsizetype index) const {
    if (!at(index).opened)
        return timeText(index);
    return dateText(index) + u' ' + timeText(index);
}

QString Readings::sampleLine(qsizetype index) const {
    return RecordLines::sampleLine(timeText(index), TextFormats::valueText(at(index).value));
}

void Readings::append(const Reading& reading) {
    readings_.push_back(reading);
    emit appended(count() - 1, 1);
}

void Readings::appendOpened(const Reading& reading, const QString& dateText,
                            const QString& ownTimeText) {
    // The first date text given for a day is kept; later ones for the same day are ignored.
    if (!dayTexts_.contains(reading.day))
        dayTexts_.insert(reading.day, dateText);
    if (reading.ownTimeText)
        ownTimeTexts_.insert(count(), ownTimeText);
    append(reading);
}

std::vector<Reading> Readings::since(qsizetype first) const {
    if (first >= count())
        return {};
    return {readings_.begin() + first, readings_.end()};
}

void Readings::replace(Set set) {
    readings_ = std::move(set.readings);
    ownTimeTexts_ = std::move(set.ownTimeTexts);
    dayTexts_ = std::move(set.dayTexts);
    emit reset();
}

void Readings::clear() {
    // Clearing is replacing with an empty Set, so the views get a single reset.
    replace({});
}

} // namespace vezha
