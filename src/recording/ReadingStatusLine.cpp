#include "ReadingStatusLine.h"

#include "ReadingStatusText.h"

namespace vezha {

void ReadingStatusLine::cleared() {
    connectionLost_ = false;
    reading_.clear();
}

void ReadingStatusLine::connectionChanged(bool lost, const QString& portName) {
    connectionLost_ = lost;
    reading_ = lost ? ReadingStatusText::connectionLost(portName) : QString();
}

// A silent device says less than a lost connection, which it must not hide.
void ReadingStatusLine::freshnessChanged(bool fresh) {
    if (!connectionLost_)
        reading_ = fresh ? QString() : ReadingStatusText::noData();
}

void ReadingStatusLine::readingSkipped() {
    if (!connectionLost_)
        reading_ = ReadingStatusText::readingSkipped();
}

void ReadingStatusLine::openingProgress(int percent) {
    opening_ = percent < 0 ? QString()
                           : QStringLiteral("Відкриття файлу: %1 % (Esc — скасувати)").arg(percent);
}

QString ReadingStatusLine::text(const QString& hint) const {
    if (!opening_.isEmpty())
        return opening_;
    return reading_.isEmpty() ? hint : reading_;
}

} // namespace vezha
