#include "SessionFiles.h"

#include "Cp1251TextFile.h"
#include "RecordLines.h"
#include "SessionFileNames.h"
#include "TextFormats.h"

#include <QFile>
#include <QFileInfo>

namespace vezha {

using namespace Cp1251TextFile;

bool SessionFiles::anyExists(const QString& baseName) {
    return QFileInfo::exists(SessionFileNames::log(baseName)) ||
           QFileInfo::exists(SessionFileNames::data(baseName));
}

std::optional<FileError> SessionFiles::writeLogHeader(QDate today) {
    const QStringList header{RecordLines::logDayHeader(formats_.dateText(today)),
                             RecordLines::logHeading1(), RecordLines::logHeading2()};
    auto failure = write(SessionFileNames::log(baseName_), header, Mode::Truncate, Sync::Durable);
    if (!failure)
        logDate_ = today;
    return failure;
}

std::optional<FileError> SessionFiles::create(const QString& baseName, QDate today) {
    baseName_ = baseName;
    if (auto failure = writeLogHeader(today))
        return failure;
    return write(SessionFileNames::data(baseName_), {}, Mode::Truncate, Sync::Durable);
}

std::optional<FileError> SessionFiles::resume(const QString& baseName, QDate today) {
    baseName_ = baseName;
    logDate_ = QDate();
    const QFileInfo log(SessionFileNames::log(baseName_));
    if (!log.exists() || log.size() == 0) {
        if (auto failure = writeLogHeader(today))
            return failure;
    } else {
        logDate_ = lastLogDay().value_or(QDate());
        const auto text = readBytes(log.filePath());
        if (text.error)
            return text.error;
        // A sample line cut short must not swallow the next one.
        if (!text.bytes.endsWith('\n')) {
            if (auto failure = write(log.filePath(), {QString()}, Mode::Append, Sync::Durable))
                return failure;
        }
    }
    if (auto failure = write(SessionFileNames::data(baseName_), {}, Mode::Append, Sync::Durable))
        return failure;
    return cutIncompleteRecord();
}

std::optional<QDate> SessionFiles::lastLogDay() const {
    const auto log = read(SessionFileNames::log(baseName_));
    if (log.error)
        return std::nullopt;
    const QString before = RecordLines::logDayHeader(QString());
    const QString prefix = before.left(before.size() / 2);
    const QString suffix = before.mid(before.size() / 2);
    for (qsizetype i = log.lines.size() - 1; i >= 0; --i) {
        const QString& line = log.lines[i];
        if (!line.startsWith(prefix) || !line.endsWith(suffix) ||
            line.size() <= prefix.size() + suffix.size())
            continue;
        const auto date = formats_.parseDate(
            QStringView(line).mid(prefix.size(), line.size() - prefix.size() - suffix.size()));
        return date.value;
    }
    return std::nullopt;
}

std::optional<FileError> SessionFiles::cutIncompleteRecord() const {
    const QString name = SessionFileNames::data(baseName_);
    const auto file = readBytes(name);
    if (file.error)
        return file.error;
    qsizetype wholeRecordsEnd = 0;
    int lines = 0;
    for (qsizetype i = 0; i < file.bytes.size(); ++i) {
        if (file.bytes[i] != '\n')
            continue;
        if (++lines % 3 == 0)
            wholeRecordsEnd = i + 1;
    }
    if (wholeRecordsEnd == file.bytes.size())
        return std::nullopt;
    QFile data(name);
    if (!data.resize(wholeRecordsEnd))
        return FileError{name, data.errorString()};
    return std::nullopt;
}

std::optional<FileError> SessionFiles::append(QDate date, const QString& dateText,
                                              const QString& timeText, const QString& valueText) {
    const bool newDay = date != logDate_;
    QStringList logLines;
    if (newDay)
        logLines << RecordLines::logDayHeader(dateText);
    logLines << RecordLines::sampleLine(timeText, valueText);
    const auto logFailure =
        write(SessionFileNames::log(baseName_), logLines, Mode::Append, Sync::Durable);
    // While the log cannot be written its day header waits for it.
    if (!logFailure && newDay)
        logDate_ = date;
    const auto dataFailure = write(SessionFileNames::data(baseName_),
                                   {dateText, timeText, valueText}, Mode::Append, Sync::Durable);
    return logFailure ? logFailure : dataFailure;
}

} // namespace vezha
