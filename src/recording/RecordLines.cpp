/*
 * Builds the lines of the display and the log: day headers framed by dashes, empty headings,
 * time-and-value sample lines and a dashed end line.
 */
#include "RecordLines.h"

namespace vezha::RecordLines {

QString displayDayHeader(const QString& d) { return "------- " + d + " -------"; }
QString displayHeading1() { return {}; }
QString displayHeading2() { return {}; }
QString logDayHeader(const QString& d) { return "----- " + d + " -----"; }
QString logHeading1() { return {}; }
QString logHeading2() { return {}; }
QString sampleLine(const QString& t, const QString& v) { return t + "   -   " + v; }
QString endLine() { return QString(31, '-'); }

} // namespace vezha::RecordLines
