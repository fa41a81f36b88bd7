#include "RecordLines.h"

#include <QStringBuilder>

namespace vezha::RecordLines {

// Every space below is part of the file formats; the last "C" is Latin.
QString displayDayHeader(const QString& dateText) {
    return QStringLiteral("------- ") + dateText + QStringLiteral(" -------");
}
QString displayHeading1() {
    return QStringLiteral("  Час             Темп");
}
QString displayHeading2() {
    return QStringLiteral(" виміру            C");
}
QString logDayHeader(const QString& dateText) {
    return QStringLiteral("----- ") + dateText + QStringLiteral(" -----");
}
QString logHeading1() {
    return QStringLiteral("  Час          Темп");
}
QString logHeading2() {
    return QStringLiteral(" виміру         C");
}
// Made in one piece (QStringBuilder sizes it first): a list of a million lines is saved a line at
// a time, and joining the three parts in turn allocated and copied each line twice.
QString sampleLine(const QString& timeText, const QString& valueText) {
    return timeText % QStringLiteral("   -   ") % valueText;
}
QString endLine() {
    return QString(31, u'-');
}

} // namespace vezha::RecordLines
