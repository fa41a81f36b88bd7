#include "SessionFiles.h"

#include "Cp1251Codec.h"
#include "Cp1251TextFile.h"
#include "DataFileEnd.h"
#include "DataFileReader.h"
#include "FileTail.h"
#include "RecordLines.h"
#include "SessionFileNames.h"
#include "TextFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vezha {

namespace {

// A name is taken by a file, and also by a link that leads nowhere: writing through it would
// make a file wherever the link points.
bool taken(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() || info.isSymLink();
}

QString shown(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

struct LogSample {
    QString text;
    qint64 start = 0;
    qint64 cutFrom = 0; // also the day header written with it, when it directly precedes it
};

// The end of a session log: its last day header, and its last two samples.
struct LogEnd {
    std::optional<FileError> error;
    QDate date;    // of the last day header
    QString piece; // what follows the last line end: a line an interrupted write cut
    qint64 pieceStart = 0;
    std::vector<LogSample> samples; // the last first; up to two
    bool plain = true; // nothing but the headings and samples since the last day header
};

LogEnd readLogEnd(const QString& fileName, const TextFormats& formats) {
    LogEnd end;
    FileTail log(fileName);
    if (auto failure = log.open()) {
        end.error = std::move(failure);
        return end;
    }
    const QString before = RecordLines::logDayHeader(QString());
    const QString prefix = before.left(before.size() / 2);
    const QString suffix = before.mid(before.size() / 2);
    const QString between = RecordLines::sampleLine(QString(), QString());
    QByteArray bytes;
    qint64 start = 0;
    bool headerSeen = false;
    bool justAfterLastSample = false; // the line read before this one was samples[0]
    for (bool last = true; log.previous(bytes, start); last = false) {
        if (last) {
            end.piece = Cp1251Codec::decode(bytes);
            end.pieceStart = start;
            continue;
        }
        const QString line = Cp1251Codec::decode(bytes);
        if (line.startsWith(prefix) && line.endsWith(suffix) &&
            line.size() > prefix.size() + suffix.size()) {
            if (headerSeen)
                break;
            headerSeen = true;
            end.date = formats
                           .parseDate(QStringView(line).mid(
                               prefix.size(), line.size() - prefix.size() - suffix.size()))
                           .value.value_or(QDate());
            if (justAfterLastSample)
                end.samples.front().cutFrom = start;
        } else {
            const qsizetype at = line.indexOf(between);
            if (at > 0 && at + between.size() < line.size()) {
                end.samples.push_back({line, start, start});
            } else if (!headerSeen && line != RecordLines::logHeading1() &&
                       line != RecordLines::logHeading2()) {
                end.plain = false;
            }
        }
        justAfterLastSample = end.samples.size() == 1 && end.samples.front().start == start;
        if (headerSeen && end.samples.size() >= 2)
            break;
    }
    if (end.samples.size() > 2)
        end.samples.resize(2);
    if (log.error())
        end.error = log.error();
    return end;
}

QString sampleOf(const DataFileEnd::Record& record) {
    return RecordLines::sampleLine(record.time, record.value);
}

} // namespace

QStringList SessionFiles::existing(const QString& baseName) {
    QStringList names;
    for (const QString& name :
         {SessionFileNames::log(baseName), SessionFileNames::data(baseName)}) {
        if (taken(name))
            names << name;
    }
    return names;
}

std::optional<FileError> SessionFiles::openOrMake(SessionFileHandle& file, QStringList& created) {
    // A file that is there was refused or agreed to before; it is written as it is. One that is
    // not is made here and nowhere else, never through a link in its place.
    auto failure = file.open(SessionFileHandle::Open::Existing);
    if (failure && file.notFound()) {
        failure = file.open(SessionFileHandle::Open::New);
        if (!failure)
            created << file.fileName();
    }
    return failure;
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

std::optional<FileError> SessionFiles::openOwn(SessionFileHandle& file,
                                               std::optional<Identity>& own) {
    auto failure = file.open(SessionFileHandle::Open::Existing);
    if (failure && file.notFound()) {
        // Gone (removed, or its folder with it): a file made anew is the session's own.
        failure = file.open(SessionFileHandle::Open::New);
        if (!failure)
            own = file.identity();
    }
    if (failure)
        return failure;
    if (own && file.identity() != *own) {
        return FileError{file.fileName(),
                         QStringLiteral("під іменем файлу сесії тепер інший файл; у нього нічого "
                                        "не записується, доки під цим іменем знову не буде файл "
                                        "сесії або доки ім'я не звільниться"),
                         FileError::Operation::Write};
    }
    own = file.identity();
    return std::nullopt;
}

SessionFiles::SessionFiles(const TextFormats& formats)
    : current_(formats), shape_(DataFileShape::current(formats)) {}

std::optional<FileError> SessionFiles::writeLogHeader(SessionFileHandle& log, QDate today) {
    const QStringList header{RecordLines::logDayHeader(formats().dateText(today)),
                             RecordLines::logHeading1(), RecordLines::logHeading2()};
    auto failure = log.cutTo(0);
    if (!failure)
        failure = log.append(header);
    if (!failure)
        logDate_ = today;
    return failure;
}

void SessionFiles::startOver(const QString& baseName) {
    baseName_ = baseName;
    shape_ = DataFileShape::current(current_);
    shapeRefused_ = false;
    refusalText_.clear();
    notes_.clear();
    logIdentity_.reset();
    dataIdentity_.reset();
}

std::optional<FileError> SessionFiles::create(const QString& baseName, QDate today) {
    startOver(baseName);
    SessionFileHandle log(SessionFileNames::log(baseName_));
    SessionFileHandle data(SessionFileNames::data(baseName_));
    QStringList created;
    auto failure = openOrMake(log, created);
    if (!failure)
        failure = openOrMake(data, created);
    if (!failure)
        failure = writeLogHeader(log, today);
    if (!failure)
        failure = data.cutTo(0);
    if (!failure) {
        logIdentity_ = log.identity();
        dataIdentity_ = data.identity();
    }
    return undoCreated(std::move(failure), created);
}

std::optional<FileError> SessionFiles::resume(const QString& baseName, QDate today) {
    startOver(baseName);
    logDate_ = QDate();
    SessionFileHandle log(SessionFileNames::log(baseName_));
    SessionFileHandle data(SessionFileNames::data(baseName_));
    QStringList created;
    auto failure = openOrMake(log, created);
    if (!failure)
        failure = openOrMake(data, created);
    if (!failure)
        failure = continueFiles(log, data, today, created.contains(data.fileName()));
    if (!failure) {
        logIdentity_ = log.identity();
        dataIdentity_ = data.identity();
    }
    return undoCreated(std::move(failure), created);
}

FileError SessionFiles::refusal(const QString& fileName, std::optional<int> line,
                                const QString& reason) {
    shapeRefused_ = true;
    const QString unchanged = QStringLiteral(". Нічого не змінено.");
    refusalText_ = (line ? QStringLiteral("%1:%2: ").arg(shown(fileName)).arg(*line)
                         : QStringLiteral("%1: ").arg(shown(fileName))) +
                   reason + unchanged;
    return FileError{
        fileName, (line ? QStringLiteral("рядок %1: ").arg(*line) : QString()) + reason + unchanged,
        FileError::Operation::Read};
}

std::optional<FileError> SessionFiles::continueFiles(SessionFileHandle& log,
                                                     SessionFileHandle& data, QDate today,
                                                     bool dataMade) {
    // Everything is read and judged before anything is written: a file that cannot go on as a
    // data file stays exactly as it is.
    if (auto failure = takeDataShape())
        return failure;
    const QString dataName = data.fileName();
    const DataFileEnd dataEnd = DataFileEnd::read(dataName, formats());
    if (dataEnd.fileError)
        return dataEnd.fileError;
    if (dataEnd.error) {
        return refusal(dataName, dataEnd.error->line,
                       dataEnd.error->message +
                           QStringLiteral(" (файл даних Вежі так не закінчується)"));
    }
    const bool logEmpty = log.size() == 0;
    LogEnd logEnd;
    if (!logEmpty) {
        logEnd = readLogEnd(log.fileName(), formats());
        if (logEnd.error)
            return logEnd.error;
    }

    if (dataEnd.wholeEnd < dataEnd.size) {
        if (auto failure = data.cutTo(dataEnd.wholeEnd))
            return failure;
        notes_ << QStringLiteral("З кінця файлу «%1» вилучено обірваний запис, що лишився від "
                                 "перерваного запису: «%2»")
                      .arg(shown(dataName), dataEnd.cutText);
    } else if (dataEnd.lineFeedMissing) {
        // A line ended by a lone CR at the end: its LF, so that the record appended next stays
        // a line of its own whatever reads the file.
        if (auto failure = data.appendBytes("\n"))
            return failure;
    }

    if (logEmpty) {
        logDate_ = today;
        return writeLogHeader(log, today);
    }
    logDate_ = logEnd.date;

    // A run stopped between the two writes of a reading leaves the log one reading behind the
    // data file (or, from the order of older versions, one ahead): the data file is what opens
    // again, and the log is brought into line with it.
    const auto& records = dataEnd.last;
    const auto& samples = logEnd.samples;
    const QString logName = log.fileName();
    // A data file made just now says nothing of what the log should hold.
    const bool inLine = dataMade || (!records.empty() && !samples.empty() &&
                                     samples[0].text == sampleOf(records[0]));
    // Where one file holds no reading, the other must hold just one, after the log's headings.
    const bool behind =
        !inLine && !records.empty() &&
        (samples.empty() ? logEnd.plain && dataEnd.records == 1
                         : records.size() >= 2 && samples[0].text == sampleOf(records[1]));
    const bool ahead =
        !inLine && !behind && !samples.empty() &&
        (records.empty() ? logEnd.plain && dataEnd.records == 0 && samples.size() == 1
                         : samples.size() >= 2 && samples[1].text == sampleOf(records[0]));
    QStringList missing;
    if (behind) {
        if (records[0].day != logDate_)
            missing << RecordLines::logDayHeader(records[0].date);
        missing << sampleOf(records[0]);
    }
    if (!logEnd.piece.isEmpty()) {
        // A line cut short must not swallow the next one. Where it is the start of the very
        // lines the log lacks, they take its place.
        const QByteArray lacking = Cp1251TextFile::encode(missing);
        const QByteArray piece = Cp1251Codec::encode(logEnd.piece);
        auto failure = behind && lacking.startsWith(piece) ? log.cutTo(logEnd.pieceStart)
                                                           : log.appendBytes("\r\n");
        if (failure)
            return failure;
    }
    if (behind) {
        if (auto failure = log.append(missing))
            return failure;
        if (missing.size() > 1)
            logDate_ = records[0].day;
        notes_ << QStringLiteral("Журнал «%1» доповнено показом, що був лише у файлі даних: «%2 "
                                 "%3»")
                      .arg(shown(logName), records[0].date, sampleOf(records[0]));
    } else if (ahead) {
        if (auto failure = log.cutTo(samples[0].cutFrom))
            return failure;
        notes_ << QStringLiteral("З кінця журналу «%1» вилучено показ, якого немає у файлі "
                                 "даних: «%2»")
                      .arg(shown(logName), samples[0].text);
        const LogEnd after = readLogEnd(logName, formats());
        if (after.error)
            return after.error;
        logDate_ = after.date;
    }
    return std::nullopt;
}

std::optional<FileError> SessionFiles::takeDataShape() {
    // Told before anything is written: a file that cannot go on in its own shape stays as it is.
    const QString name = SessionFileNames::data(baseName_);
    const DataFileShapeResult told = DataFileReader(current_).shapeOf(name);
    if (told.error)
        return refusal(name, told.error->line, told.error->message);
    if (!told.shape.writable()) {
        return refusal(name, std::nullopt,
                       QStringLiteral("дати й час у ньому записано не так, як їх записує Вежа за "
                                      "будь-яких регіональних налаштувань, тож дописати до нього "
                                      "в тому самому вигляді не можна; запустіть запис з "
                                      "регіональними налаштуваннями, з якими файл записано"));
    }
    shape_ = told.shape;
    return std::nullopt;
}

std::optional<FileError> SessionFiles::append(QDate date, const QString& dateText,
                                              const QString& timeText, const QString& valueText) {
    // Both files are opened and found to be the session's own before either is written.
    SessionFileHandle data(SessionFileNames::data(baseName_));
    SessionFileHandle log(SessionFileNames::log(baseName_));
    if (auto failure = openOwn(data, dataIdentity_))
        return failure;
    if (auto failure = openOwn(log, logIdentity_))
        return failure;

    const qint64 dataBefore = data.size();
    if (auto failure = data.append({dateText, timeText, valueText}))
        return failure;
    const bool newDay = date != logDate_;
    QStringList logLines;
    if (newDay)
        logLines << RecordLines::logDayHeader(dateText);
    logLines << RecordLines::sampleLine(timeText, valueText);
    if (auto failure = log.append(logLines)) {
        // The record goes too: a reading is in both files or in neither.
        if (auto undo = data.cutTo(dataBefore)) {
            failure->reason += QStringLiteral("; показ лишився у файлі даних «%1» (%2), журнал "
                                              "доповниться ним під час --continue")
                                   .arg(shown(undo->fileName), undo->reason);
        }
        return failure;
    }
    // While the log cannot be written its day header waits for it.
    if (newDay)
        logDate_ = date;
    return std::nullopt;
}

} // namespace vezha
