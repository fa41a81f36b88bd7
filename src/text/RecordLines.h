#pragma once

#include <QString>

namespace vezha {

// The exact text of every line written to the display list, the session log and the data file.
namespace RecordLines {
QString displayDayHeader(const QString& dateText); // "------- " date " -------"
QString displayHeading1();                         // "  Час             Темп"
QString displayHeading2();                         // " виміру            C" (Latin C)
QString logDayHeader(const QString& dateText);     // "----- " date " -----"
QString logHeading1();                             // "  Час          Темп"
QString logHeading2();                             // " виміру         C" (Latin C)
QString sampleLine(const QString& timeText, const QString& valueText); // time "   -   " value
QString endLine();                                                     // 31 dashes
} // namespace RecordLines

} // namespace vezha
