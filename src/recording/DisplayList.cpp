/*
 * Holds the session's lines and announces each change: appends report the first new index and the
 * count, while clear and setLines send reset.
 */
#include "DisplayList.h"

namespace vezha {

void DisplayList::append(const QString& line) {
    lines_.append(line);
    emit appended(count() - 1, 1);
}

void DisplayList::append(const QStringList& lines) {
    // An empty list emits nothing.
    if (lines.isEmpty())
        return;
    const int first = count();
    lines_.append(lines);
    emit appended(first, int(lines.size()));
}

void DisplayList::clear() {
    lines_.clear();
    emit reset();
}

void DisplayList::setLines(QStringList lines) {
    lines_ = std::move(lines);
    emit reset();
}

} // namespace vezha
