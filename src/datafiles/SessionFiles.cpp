#include "SessionFiles.h"

#include "Cp1251TextFile.h"
#include "RecordLines.h"
#include "SessionFileNames.h"
#include "TextFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vezha {

using namespace Cp1251TextFile;

namespace {

// A name is taken by a file, and also by a link that leads nowhere: writing through it would
// make a file wherever the link points.
bool taken(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() || info.isSymLink();
}

} // namespace

bool SessionFiles::anyExists(const QString& baseName) {
    return !existing(baseName).isEmpty();
}

QStringList SessionFiles::existing(const QString& baseName) {
    QStringList names;
    for (const QString& name :
         {SessionFileNames::log(baseName), SessionFileNames::data(baseName)}) {
        if (taken(name))
            names << name;
    }
    return names;
}

std::optional<FileError> SessionFiles::createIfMissing(const QString& fileName,
                                                       QStringList& created) {
    // A file that is there was refused or agreed to before; it is written as it is.
    if (QFileInfo::exists(fileName))
        return std::nullopt;
    // Made here and nowhere else: the name must be free, and a link in its place (even one that
    // leads nowhere) is not followed.
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QFileInfo link(fileName);
        const QString reason =
            link.isSymLink()
                ? QStringLiteral("на місці файлу посилання на «%1», якого немає; за посиланням "
                                 "файл не створюється")
                      .arg(QDir::toNativeSeparators(link.symLinkTarget()))
                : file.errorString();
        return FileError::of(FileError::Operation::Write, fileName, reason);
    }
    file.close();
    created << fileName;
    return std::nullopt;
}

std::optional<FileError> SessionFiles::undoCreated(std::optional<FileError> failure,
                                                   const QStringList& created) {
    // A session that did not start leaves no files behind, which the next start would take for
    // an earlier session's.
    if (failure) {
        for (const QString& name : created)
            QFile::remove(name);
    }
    return failure;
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
    const QString data = SessionFileNames::data(baseName_);
    QStringList created;
    auto failure = createIfMissing(SessionFileNames::log(baseName_), created);
    if (!failure)
        failure = createIfMissing(data, created);
    if (!failure)
        failure = writeLogHeader(today);
    if (!failure)
        failure = write(data, {}, Mode::Truncate, Sync::Durable);
    return undoCreated(std::move(failure), created);
}

std::optional<FileError> SessionFiles::resume(const QString& baseName, QDate today) {
    baseName_ = baseName;
    logDate_ = QDate();
    QStringList created;
    auto failure = createIfMissing(SessionFileNames::log(baseName_), created);
    if (!failure)
        failure = createIfMissing(SessionFileNames::data(baseName_), created);
    if (!failure)
        failure = continueFiles(today);
    return undoCreated(std::move(failure), created);
}

std::optional<FileError> SessionFiles::continueFiles(QDate today) {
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
