#include "ReadingStatusLine.h"

#include "ReadingStatusText.h"

namespace vezha {

void ReadingStatusLine::cleared() {
    lost_.clear();
    noisy_ = skipped_ = stale_ = false;
    restored_.clear();
    notice_.clear();
}

void ReadingStatusLine::connectionChanged(bool lost, const QString& portName,
                                          const QString& timeText) {
    lost_ = lost ? ReadingStatusText::connectionLost(portName) : QString();
    // One short line of history instead of a box for every outage.
    if (!lost)
        restored_ = ReadingStatusText::connectionRestoredAt(timeText);
}

void ReadingStatusLine::freshnessChanged(bool fresh) {
    stale_ = !fresh;
    if (fresh)
        skipped_ = false;
}

void ReadingStatusLine::noiseChanged(bool noisy) {
    noisy_ = noisy;
}

void ReadingStatusLine::readingSkipped() {
    skipped_ = true;
}

void ReadingStatusLine::openingProgress(int percent) {
    opening_ = percent < 0 ? QString()
                           : QStringLiteral("Відкриття файлу: %1 % (Esc — скасувати)").arg(percent);
}

void ReadingStatusLine::alarmChanged(const QString& text) {
    alarm_ = text;
}

void ReadingStatusLine::followingChanged(const QString& text) {
    following_ = text;
}

void ReadingStatusLine::notice(const QString& text) {
    notice_ = text;
}

QString ReadingStatusLine::text(const QString& hint) const {
    if (!opening_.isEmpty())
        return opening_;
    if (!lost_.isEmpty())
        return lost_;
    if (noisy_)
        return ReadingStatusText::interference();
    if (skipped_)
        return ReadingStatusText::readingSkipped();
    if (stale_)
        return ReadingStatusText::noData();
    if (!alarm_.isEmpty())
        return alarm_;
    // What stays for a long while gives way to the hint while the pointer is on a control, and
    // comes back when it leaves.
    if (!hint.isEmpty())
        return hint;
    if (!following_.isEmpty())
        return following_;
    if (!restored_.isEmpty())
        return restored_;
    return notice_;
}

} // namespace vezha
