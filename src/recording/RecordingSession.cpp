#include "RecordingSession.h"

#include "Clock.h"
#include "Cp1251TextFile.h"
#include "DataFileReader.h"
#include "DateSeparatorRule.h"
#include "DateTimeNumber.h"
#include "DisplayList.h"
#include "GraphSeries.h"
#include "Prompts.h"
#include "ReadingTimers.h"
#include "RecordLines.h"
#include "SessionFileNames.h"
#include "TextFormats.h"
#include "acquisition/FrameDecoder.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <algorithm>
#include <thread>

namespace vezha {

namespace {

const QString kOverwriteQuestion = QStringLiteral(
    "Файл з таким іменем вже існує, якщо продовжити то дані перезапишуться. Продовжити?");
const QString kClearQuestion = QStringLiteral("Ви дійсно бажаете очистити всі дані?");

bool exists(const QString& fileName) {
    return QFileInfo::exists(fileName);
}

} // namespace

RecordingSession::RecordingSession(Parts parts, QObject* parent) : QObject(parent), p_(parts) {}

QString RecordingSession::saveFilter() {
    return QStringLiteral("Текстовий документ (*.txt);;Файл даних (.grf) (*.grf)");
}

QString RecordingSession::openFilter() {
    return QStringLiteral("Файл даних(*.grf) (*.grf)");
}

void RecordingSession::setSaveControls(bool enabled) {
    if (saveEnabled_ == enabled)
        return;
    saveEnabled_ = enabled;
    emit controlsChanged();
}

void RecordingSession::setStopEnabled(bool enabled) {
    if (stopEnabled_ == enabled)
        return;
    stopEnabled_ = enabled;
    emit controlsChanged();
}

std::optional<QString> RecordingSession::chooseSessionName() {
    const QString proposed = "Дані " + p_.formats.dateText(p_.clock.now().date());
    auto name = p_.prompts.saveFileName(proposed, saveFilter());
    if (!name)
        return std::nullopt;
    // Either file would be overwritten, so either one existing is worth the question.
    if (exists(SessionFileNames::log(*name)) || exists(SessionFileNames::data(*name))) {
        if (!p_.prompts.warningYesNo(kOverwriteQuestion))
            name = p_.prompts.saveFileName(QString(), saveFilter());
    }
    return name;
}

bool RecordingSession::setUpSession(const QString& name) {
    const QDate today = p_.clock.now().date();
    const QString date = p_.formats.dateText(today);
    sessionDate_ = today;
    listDate_ = today;
    p_.display.append(QStringList{RecordLines::displayDayHeader(date),
                                  RecordLines::displayHeading1(), RecordLines::displayHeading2()});

    using namespace Cp1251TextFile;
    const QStringList logHeader{RecordLines::logDayHeader(date), RecordLines::logHeading1(),
                                RecordLines::logHeading2()};
    auto failure = write(SessionFileNames::log(name), logHeader, Mode::Truncate, Sync::Durable);
    if (!failure)
        failure = write(SessionFileNames::data(name), {}, Mode::Truncate, Sync::Durable);
    if (failure) {
        p_.prompts.error(failure->message(),
                         QStringLiteral("Сесію не розпочато. Оберіть іншу папку або ім'я."));
        return false;
    }
    baseName_ = name;
    readingStarted_ = false;
    recordErrorShown_ = false;
    return true;
}

void RecordingSession::dataPressed() {
    if (settingUp_)
        return;
    const bool saveBefore = saveEnabled_;
    setSaveControls(false);
    p_.separatorRule.activate();

    if (baseName_.isEmpty()) {
        bool ok = false;
        {
            const QScopedValueRollback dialogsOpen(settingUp_, true);
            const auto name = chooseSessionName();
            ok = name && !name->isEmpty() && setUpSession(*name);
        }
        if (!ok) {
            // No session, no reading: the window is as it was before the press.
            setSaveControls(saveBefore);
            return;
        }
    }

    p_.timers.start();
    setStopEnabled(true);
    if (readingStarted_) {
        setSaveControls(true);
        recordSample();
    }
    readingStarted_ = true;
}

void RecordingSession::stopPressed() {
    readingStarted_ = false;
    emit temperatureCleared();
    p_.timers.stop();
    setStopEnabled(false);
    setSaveControls(true);
}

void RecordingSession::recordSample() {
    // One reading of the clock for the date, the time and the graph's x: separate readings could
    // pair one day's date with the next day's time at midnight.
    const QDateTime now = p_.clock.now();
    const QDate today = now.date();
    const QString time = p_.formats.timeText(now.time());
    const QString value = TextFormats::valueText(p_.decoder.currentTemp());

    // The full date-time number, as opened points have: a run across midnight goes on to the
    // right, and readings after an opened file follow it.
    p_.graph.add({DateTimeNumber::fromDate(today) + DateTimeNumber::fromTime(now.time()),
                  double(p_.decoder.currentTemp()), time, GraphPoint::SeriesColour});
    const bool newDay = today != sessionDate_;
    const QString date = p_.formats.dateText(today);
    // Both dates move together while the log can be written; while it cannot, the log's day
    // header waits for it, and the list must not take one at every reading meanwhile.
    if (today != listDate_) {
        p_.display.append(RecordLines::displayDayHeader(date));
        listDate_ = today;
    }
    p_.display.append(RecordLines::sampleLine(time, value));

    if (baseName_.isEmpty())
        return;

    using namespace Cp1251TextFile;
    QStringList logLines;
    if (newDay)
        logLines << RecordLines::logDayHeader(date);
    logLines << RecordLines::sampleLine(time, value);
    const auto logFailure =
        write(SessionFileNames::log(baseName_), logLines, Mode::Append, Sync::Durable);
    if (!logFailure && newDay)
        sessionDate_ = today;
    // The data file is written even when the log failed: it is the record that opens again.
    const auto dataFailure =
        write(SessionFileNames::data(baseName_), {date, time, value}, Mode::Append, Sync::Durable);

    const auto failure = logFailure ? logFailure : dataFailure;
    if (!failure) {
        recordErrorShown_ = false;
        return;
    }
    // One report per run of failures: the interval may be 1 s, and boxes must not pile up.
    if (recordErrorShown_)
        return;
    recordErrorShown_ = true;
    p_.prompts.error(failure->message(),
                     QStringLiteral("Показання й далі додаються до списку й графіка. Запис у "
                                    "файли відновиться сам, щойно файл знову стане доступним."));
}

void RecordingSession::portClicked() {
    if (p_.timers.Timer3.isActive())
        stopPressed();
}

void RecordingSession::portFailed() {
    readingStarted_ = false;
    p_.timers.stopAfterPortFailure();
}

QString RecordingSession::intervalText(int seconds) {
    if (seconds < 60)
        return QStringLiteral("%1 c").arg(seconds);
    return QStringLiteral("%1 хв %2 c").arg(seconds / 60).arg(seconds % 60);
}

QString RecordingSession::setInterval(int seconds) {
    seconds = std::clamp(seconds, 1, 3000);
    p_.timers.setRecordInterval(std::chrono::seconds(seconds));
    return intervalText(seconds);
}

void RecordingSession::openDataFile() {
    const auto name = p_.prompts.openFileName(openFilter());
    if (!name)
        return;
    p_.display.clear();
    p_.graph.clear();

    const auto file = Cp1251TextFile::readBytes(*name);
    if (file.error) {
        p_.prompts.error(file.error->message());
        return;
    }
    // Records go straight into the list's lines and the graph's points as they are read: a large
    // file is never held a second time as lines or records.
    const qsizetype expected = file.bytes.size() / 24; // a record takes about 28 bytes
    QStringList lines;
    GraphSeries::Points points;
    lines.reserve(expected + 8);
    const auto addHeader = [&](const QString& firstLine) {
        lines << RecordLines::displayDayHeader(firstLine) << RecordLines::displayHeading1()
              << RecordLines::displayHeading2();
    };
    // A million of each below: every line and label is made in one allocation, without
    // intermediate strings.
    const auto joined = [](std::initializer_list<QStringView> parts) {
        qsizetype size = 0;
        for (const QStringView part : parts)
            size += part.size();
        QString text(size, Qt::Uninitialized);
        QChar* out = text.data();
        for (const QStringView part : parts)
            out = std::copy(part.begin(), part.end(), out);
        return text;
    };
    const QString sampleSeparator = RecordLines::sampleLine(QString(), QString());
    const DataFileReader reader(p_.formats);

    // The graph's points are made on a second core while this one makes the list's lines: each
    // reads the file for itself, and nothing is shared but the bytes and the formats, both only
    // read. The worker is joined before anything is shown.
    std::thread pointMaker([&] {
        QDate textDate;
        QString dateText;
        reader.readBytes(file.bytes, [&](const DataRecordView& r) {
            // Date texts repeat record after record: format each day once.
            if (r.date != textDate) {
                textDate = r.date;
                dateText = p_.formats.dateText(r.date);
            }
            points.push_back({DateTimeNumber::fromDate(r.date) + DateTimeNumber::fromTime(r.time),
                              double(r.value), joined({dateText, u" ", r.timeText}),
                              GraphPoint::Blue});
        });
    });
    QDate first;
    QDate textDate;
    QString dateText;
    const DataFileOutline outline = reader.readBytes(file.bytes, [&](const DataRecordView& r) {
        if (lines.isEmpty()) { // the first record's date line is line 0
            addHeader(r.dateText.toString());
            first = r.date;
        }
        if (r.date != first) {
            if (r.date != textDate) {
                textDate = r.date;
                dateText = p_.formats.dateText(r.date);
            }
            lines << RecordLines::displayDayHeader(dateText);
            first = r.date;
        }
        char16_t digits[12];
        lines << joined({r.timeText, sampleSeparator, TextFormats::valueText(r.value, digits)});
    });
    pointMaker.join();
    if (outline.firstLine)
        emit graphCaptionChanged(*outline.firstLine);

    const bool firstDateRead = outline.firstLine && !(outline.error && outline.error->line == 1);
    if (firstDateRead && lines.isEmpty())
        addHeader(*outline.firstLine);
    if (firstDateRead && !outline.error)
        lines << RecordLines::endLine();
    p_.display.setLines(std::move(lines));
    p_.graph.setPoints(std::move(points));

    if (outline.error) {
        p_.prompts.error(
            QStringLiteral("Не вдалося прочитати файл даних «%1»").arg(*name),
            QStringLiteral("Рядок %1: %2").arg(outline.error->line).arg(outline.error->message));
    }
}

void RecordingSession::saveAs() {
    auto name = p_.prompts.saveFileName(QString(), saveFilter());
    if (!name)
        return;
    // The question is about the file that will really be written.
    if (exists(SessionFileNames::savedList(*name)) &&
        !p_.prompts.warningYesNo(kOverwriteQuestion)) {
        name = p_.prompts.saveFileName(QString(), saveFilter());
        if (!name)
            return;
    }
    if (name->isEmpty())
        return;
    const auto failure =
        Cp1251TextFile::write(SessionFileNames::savedList(*name), p_.display.lines(),
                              Cp1251TextFile::Mode::Truncate, Cp1251TextFile::Sync::Durable);
    if (failure)
        p_.prompts.error(failure->message());
}

void RecordingSession::clear() {
    if (!p_.prompts.warningYesNo(kClearQuestion))
        return;
    baseName_.clear();
    stopPressed();
    setSaveControls(false);
    p_.graph.clear();
    p_.display.clear();
    emit graphCaptionChanged(p_.formats.dateText(p_.clock.now().date()));
}

} // namespace vezha
