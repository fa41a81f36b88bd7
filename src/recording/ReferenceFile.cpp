/*
 * Turns a data file into a shared ReferenceRun or an error text. load reads synchronously through
 * DataFileOpening and hands the result to fromOpening, which also serves results from background
 * reads. firstReading parses only the file's first 64 KiB and keeps the earliest record's time.
 */
#include "ReferenceFile.h"

#include "DataFileOpening.h"
#include "DataFileReader.h"
#include "ReferenceRun.h"

#include <QFile>

namespace vezha::ReferenceFile {

Loaded load(const QString& fileName, const TextFormats& formats) {
    DataFileOpening opening(formats);
    return fromOpening(fileName, opening.loadNow(fileName), formats);
}

Loaded fromOpening(const QString& fileName, DataFileOpening::Result result,
                   const TextFormats& formats) {
    // The checks run in order: file error, cancellation, parse error, no readings; only a file
    // passing all four becomes a run.
    if (result.fileError)
        return {nullptr, result.fileError->message()};
    const LoadedDataFile& loaded = result.loaded;
    // A cancelled read gives neither a run nor an error, so callers show no box.
    if (loaded.cancelled)
        return {};
    if (loaded.error) {
        return {nullptr,
                QStringLiteral("Не вдалося прочитати файл даних «%1»\nРядок %2: %3")
                    .arg(fileName, QString::number(loaded.error->line), loaded.error->message)};
    }
    if (loaded.readings.readings.empty())
        return {nullptr, QStringLiteral("У файлі даних «%1» немає жодного показу").arg(fileName)};
    return {
        std::make_shared<const ReferenceRun>(formats, std::move(result.loaded.readings.readings)),
        {}};
}

std::optional<QDateTime> firstReading(const QString& dataFile, const TextFormats& formats) {
    QFile file(dataFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Enough for the first records and for telling the file's shape from them.
    const QByteArray start = file.read(64 * 1024);
    std::optional<QDateTime> first;
    DataFileReader(formats).readBytes(start, [&](const DataRecordView& record) {
        // Later records are parsed but ignored; if no whole record lies in the first 64 KiB, the
        // result is none.
        if (!first)
            first = QDateTime(record.date, record.time);
    });
    return first;
}

} // namespace vezha::ReferenceFile
