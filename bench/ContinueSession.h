#pragma once

#include <QString>

// vezha-record --continue on a session of ninety days at one reading a second: the peak memory
// of the recorder from its start until it has appended its first reading (continue_90d_peak_mb).
// The session's files are made once into `folder` and reused by later runs (each run adds a
// reading). False, having said why on standard error, when something went wrong.
bool continueNinetyDays(const QString& folder, const QString& pyrometer);
