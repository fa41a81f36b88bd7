#pragma once

#include "DataFileReader.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// One three-line record of a data file, every text kept.
struct DataRecord {
    QDate date;
    QTime time;
    QString timeText; // as it stands in the file
    qint32 value = 0;
};

struct DataFileContent {
    std::optional<QString> firstLine; // line 0 verbatim, when the file has one
    QList<DataRecord> records;        // every complete record before the first error
    std::optional<vezha::ReadError> error;
};

// Reads a data file from lines split and decoded elsewhere, keeping every record: what the
// program's byte reader must agree with, and an easy way for a test to see a whole file.
class ReferenceDataFileReader {
public:
    explicit ReferenceDataFileReader(const vezha::TextFormats& formats) : formats_(formats) {}

    DataFileContent read(const QStringList& lines) const;
    // From the whole text of a file: lines end in CR, LF or CR LF.
    DataFileContent readText(QStringView text) const;

private:
    const vezha::TextFormats& formats_;
};
