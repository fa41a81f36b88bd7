#include "SessionFiles.h"

#include "Cp1251Codec.h"
#include "Cp1251TextFile.h"
#include "DataFileReader.h"
#include "FileTail.h"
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

SessionFiles::SessionFiles(const TextFormats& formats)
    : current_(formats), shape_(DataFileShape::current(formats)) {}

std::optional<FileError> SessionFiles::writeLogHeader(QDate today) {
    const QStringList header{RecordLines::logDayHeader(formats().dateText(today)),
                             RecordLines::logHeading1(), RecordLines::logHeading2()};
    auto failure = write(SessionFileNames::log(baseName_), header, Mode::Truncate, Sync::Durable);
    if (!failure)
        logDate_ = today;
    return failure;
}

std::optional<FileError> SessionFiles::create(const QString& baseName, QDate today) {
    baseName_ = baseName;
    shape_ = DataFileShape::current(current_);
    shapeRefused_ = false;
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
    shape_ = DataFileShape::current(current_);
    shapeRefused_ = false;
    QStringList created;
    auto failure = createIfMissing(SessionFileNames::log(baseName_), created);
    if (!failure)
        failure = createIfMissing(SessionFileNames::data(baseName_), created);
    if (!failure)
        failure = continueFiles(today);
    return undoCreated(std::move(failure), created);
}

std::optional<FileError> SessionFiles::continueFiles(QDate today) {
    if (auto failure = takeDataShape())
        return failure;
    const QString log = SessionFileNames::log(baseName_);
    if (QFileInfo(log).size() == 0) {
        if (auto failure = writeLogHeader(today))
            return failure;
    } else if (auto failure = continueLog(log)) {
        return failure;
    }
    if (auto failure = write(SessionFileNames::data(baseName_), {}, Mode::Append, Sync::Durable))
        return failure;
    return cutIncompleteRecord();
}

std::optional<FileError> SessionFiles::takeDataShape() {
    // Told before anything is written: a file that cannot go on in its own shape stays as it is.
    const QString name = SessionFileNames::data(baseName_);
    const DataFileShapeResult told = DataFileReader(current_).shapeOf(name);
    QString reason;
    if (told.error) {
        reason = QStringLiteral("рядок %1: %2").arg(told.error->line).arg(told.error->message);
    } else if (!told.shape.writable()) {
        reason = QStringLiteral("дати й час у ньому записано не так, як їх записує Вежа за "
                                "будь-яких регіональних налаштувань, тож дописати до нього в тому "
                                "самому вигляді не можна; запустіть запис з регіональними "
                                "налаштуваннями, з якими файл записано");
    } else {
        shape_ = told.shape;
        return std::nullopt;
    }
    shapeRefused_ = true;
    return FileError{name, reason + QStringLiteral(". Нічого не змінено."),
                     FileError::Operation::Read};
}

std::optional<FileError> SessionFiles::continueLog(const QString& fileName) {
    FileTail log(fileName);
    if (auto failure = log.open())
        return failure;
    const QString before = RecordLines::logDayHeader(QString());
    const QString prefix = before.left(before.size() / 2);
    const QString suffix = before.mid(before.size() / 2);
    QByteArray bytes;
    qint64 start = 0;
    bool endsWithLineEnd = false;
    for (bool last = true; log.previous(bytes, start); last = false) {
        if (last) {
            endsWithLineEnd = bytes.isEmpty();
            continue;
        }
        const QString line = Cp1251Codec::decode(bytes);
        if (!line.startsWith(prefix) || !line.endsWith(suffix) ||
            line.size() <= prefix.size() + suffix.size())
            continue;
        logDate_ = formats()
                       .parseDate(QStringView(line).mid(prefix.size(), line.size() - prefix.size() -
                                                                           suffix.size()))
                       .value.value_or(QDate());
        break;
    }
    if (log.error())
        return log.error();
    // A sample line cut short must not swallow the next one.
    if (!endsWithLineEnd)
        return write(fileName, {QString()}, Mode::Append, Sync::Durable);
    return std::nullopt;
}

std::optional<FileError> SessionFiles::cutIncompleteRecord() const {
    // The last whole record ends at one of the last three complete lines: a record cut short by
    // an interrupted run is what follows it.
    const QString name = SessionFileNames::data(baseName_);
    FileTail data(name);
    if (auto failure = data.open())
        return failure;
    struct Line {
        QString text;
        qint64 end; // one past its line end
    };
    std::vector<Line> lines; // the last first
    QByteArray bytes;
    qint64 start = 0;
    qint64 next = data.size();
    bool first = true;
    while (lines.size() < 5 && data.previous(bytes, start)) {
        // What follows the last line end is nothing, or a line cut short: never a whole line.
        if (!std::exchange(first, false))
            lines.push_back({Cp1251Codec::decode(bytes), next});
        next = start;
    }
    if (data.error())
        return data.error();
    const TextFormats& f = formats();
    qint64 wholeRecordsEnd = 0;
    for (std::size_t i = 0; i + 2 < lines.size() && i < 3; ++i) {
        if (TextFormats::parseValue(lines[i].text) && f.parseTime(lines[i + 1].text) &&
            f.parseDate(lines[i + 2].text)) {
            wholeRecordsEnd = lines[i].end;
            break;
        }
    }
    if (wholeRecordsEnd == 0 && lines.size() >= 3)
        return std::nullopt; // no record at the end: nothing is taken away from a damaged file
    if (wholeRecordsEnd == data.size())
        return std::nullopt;
    QFile file(name);
    if (!file.resize(wholeRecordsEnd))
        return FileError{name, file.errorString()};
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
