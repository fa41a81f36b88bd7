#pragma once

#include "Cp1251TextFile.h"
#include "ReferenceDataFileReader.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

// What is wrong with the times of a data file's readings, taken one a second on the schedule:
// each must be one second after the one before, neither sharing its second nor skipping one;
// empty when they all are. `expected` readings, when given, is how many there must be.
inline QString secondsProblem(const QString& dataFile, const vezha::TextFormats& formats,
                              qsizetype expected = -1) {
    QFile file(dataFile);
    if (!file.open(QIODevice::ReadOnly))
        return dataFile + QStringLiteral(": cannot read");
    const DataFileContent content =
        ReferenceDataFileReader(formats).read(vezha::Cp1251TextFile::decode(file.readAll()));
    if (content.error)
        return dataFile + QStringLiteral(": ") + content.error->message;
    if (expected >= 0 && content.records.size() != expected)
        return QStringLiteral("%1: %2 readings, not %3")
            .arg(dataFile)
            .arg(content.records.size())
            .arg(expected);
    QStringList wrong;
    for (qsizetype i = 1; i < content.records.size(); ++i) {
        const QDateTime before(content.records[i - 1].date, content.records[i - 1].time);
        const QDateTime at(content.records[i].date, content.records[i].time);
        if (before.secsTo(at) != 1)
            wrong << content.records[i - 1].timeText + QStringLiteral(" then ") +
                         content.records[i].timeText;
    }
    return wrong.isEmpty() ? QString() : dataFile + QStringLiteral(": ") + wrong.join(", ");
}
