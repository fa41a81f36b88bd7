#pragma once

#include <QString>

// Child: a copy of the million-record file opened into the shown windows, then records appended
// to it one at a time, as a recorder appends them: how long each takes to reach the list and the
// graph. Figures follow_1m_median_ms and follow_1m_max_ms.
int followMode(const QString& dataFile, const QString& folder);
