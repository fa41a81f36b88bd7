/*
 * Interleaves text lines such as day headers with the Readings' sample lines without copying the
 * readings: each text line records how many readings came before it. Row numbers run over both,
 * and the readings' appends and resets are passed on as this list's own signals.
 */
#include "DisplayList.h"

#include "Readings.h"

#include <algorithm>

namespace vezha {

DisplayList::DisplayList(const Readings& readings, QObject* parent)
    : QObject(parent), readings_(readings) {
    connect(&readings, &Readings::appended, this, &DisplayList::onReadingsAppended);
    connect(&readings, &Readings::reset, this, &DisplayList::reset);
}

int DisplayList::count() const {
    return int(readings_.count() + qsizetype(texts_.size()));
}

QString DisplayList::line(qsizetype index) const {
    // Text line k stands at k + its readingsBefore, a place that grows with k: the text lines at
    // or before `index` are found by one binary search, and the rest of the place is readings.
    const TextLine* const first = texts_.data();
    // Example: texts with readingsBefore 0 and 2 stand at rows 0 and 3; for row 2 one text lies at
    // or before it but is not at row 2, so row 2 is reading 1.
    const auto after = std::partition_point(texts_.begin(), texts_.end(), [&](const TextLine& t) {
        return (&t - first) + t.readingsBefore <= index;
    });
    const qsizetype textsUpTo = qsizetype(after - texts_.begin());
    if (textsUpTo > 0) {
        const TextLine& last = texts_[std::size_t(textsUpTo - 1)];
        if (textsUpTo - 1 + last.readingsBefore == index)
            return last.text;
    }
    const qsizetype reading = index - textsUpTo;
    if (reading < 0 || reading >= readings_.count())
        return {};
    return readings_.sampleLine(reading);
}

QStringList DisplayList::lines() const {
    QStringList all;
    all.reserve(count());
    qsizetype reading = 0;
    for (const TextLine& t : texts_) {
        // Capped by the readings' count, so a text line that counts more readings than exist does
        // not index past them.
        for (; reading < t.readingsBefore && reading < readings_.count(); ++reading)
            all << readings_.sampleLine(reading);
        all << t.text;
    }
    for (; reading < readings_.count(); ++reading)
        all << readings_.sampleLine(reading);
    return all;
}

void DisplayList::append(const QString& line) {
    // Stamped with the current readings count, so it follows every reading so far and becomes the
    // last row.
    texts_.push_back({readings_.count(), line});
    emit appended(count() - 1, 1);
}

void DisplayList::append(const QStringList& lines) {
    if (lines.isEmpty())
        return;
    const int first = count();
    for (const QString& line : lines)
        texts_.push_back({readings_.count(), line});
    emit appended(first, int(lines.size()));
}

void DisplayList::clear() {
    texts_.clear();
    emit reset();
}

bool DisplayList::removeLast(const QString& text) {
    // Removes only the last text line, and only when no reading came after it and its text
    // matches.
    if (texts_.empty() || texts_.back().readingsBefore != readings_.count() ||
        texts_.back().text != text)
        return false;
    texts_.pop_back();
    emit reset();
    return true;
}

void DisplayList::setTextLines(std::vector<TextLine> lines) {
    texts_ = std::move(lines);
}

std::vector<DisplayList::TextLine> DisplayList::textLinesSince(std::size_t first,
                                                               qsizetype readingsFirst) const {
    // Counts are made relative to readingsFirst and clamped at zero: 5 with readingsFirst 3 gives
    // 2, and 1 gives 0.
    std::vector<TextLine> since;
    for (std::size_t k = first; k < texts_.size(); ++k)
        since.push_back(
            {std::max<qsizetype>(0, texts_[k].readingsBefore - readingsFirst), texts_[k].text});
    return since;
}

void DisplayList::onReadingsAppended(qsizetype, qsizetype added) {
    // New readings come after every text line, so their rows are the last `added` ones.
    emit appended(count() - int(added), int(added));
}

} // namespace vezha
