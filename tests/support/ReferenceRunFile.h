#pragma once

#include "Cp1251TextFile.h"
#include "DateSeparatorRule.h"
#include "LocaleFormats.h"
#include "TextFormats.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <functional>

// A data file of an earlier run to compare with, written as the program writes its data files
// under the regional settings in force: `valueAt(second)` every `step` seconds from 0 to
// `lastSecond` after `start`.
inline bool writeReferenceRun(const QString& path, const QDateTime& start, int lastSecond,
                              const std::function<int(int)>& valueAt, int step = 1) {
    vezha::DateSeparatorRule rule;
    rule.activate();
    const vezha::TextFormats formats(vezha::LocaleFormats::fromSystem(), rule);
    QStringList lines;
    for (int s = 0; s <= lastSecond; s += step) {
        const QDateTime at = start.addSecs(s);
        lines << formats.dateText(at.date()) << formats.timeText(at.time())
              << QString::number(valueAt(s));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(vezha::Cp1251TextFile::encode(lines)) >= 0;
}
