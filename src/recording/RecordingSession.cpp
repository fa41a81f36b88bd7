#include "RecordingSession.h"

#include "Clock.h"
#include "Cp1251TextFile.h"
#include "DataFileFollowing.h"
#include "DataFileLoader.h"
#include "DataFileOpening.h"
#include "DateSeparatorRule.h"
#include "DateTimeNumber.h"
#include "DisplayList.h"
#include "PortErrorText.h"
#include "Prompts.h"
#include "ReadingLoop.h"
#include "Readings.h"
#include "RecordLines.h"
#include "SerialDevice.h"
#include "SessionFileNames.h"
#include "SessionFiles.h"
#include "SessionRecorder.h"
#include "TextFormats.h"
#include "Ticker.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <algorithm>

namespace vezha {

namespace {

const QString kClearQuestion = QStringLiteral("Ви дійсно бажаєте очистити всі дані?");

bool exists(const QString& fileName) {
    return QFileInfo::exists(fileName);
}

} // namespace

RecordingSession::RecordingSession(Parts parts, QObject* parent)
    : QObject(parent), p_(parts),
      recorder_(std::make_unique<SessionRecorder>(
          SessionRecorder::Parts{p_.formats, p_.loop, &p_.readings, &p_.display})),
      opening_(std::make_unique<DataFileOpening>(p_.formats)),
      following_(std::make_unique<DataFileFollowing>(
          DataFileFollowing::Parts{p_.formats, p_.clock, p_.readings, p_.display})) {
    connect(&p_.loop, &ReadingLoop::recordDue, this, &RecordingSession::recordReading);
    // One report per run of failures: the interval may be 1 s, and boxes must not pile up.
    connect(recorder_.get(), &SessionRecorder::filesFailed, this, [this](const FileError& failure) {
        p_.prompts.error(
            failure.message(),
            SessionFiles::inNeitherFileText() +
                QStringLiteral(" Показання й далі додаються до списку й графіка. Запис у "
                               "файли відновиться сам, щойно файл знову стане "
                               "доступним."));
    });
    // A port that would not open switched reading off; the buttons stay as they were.
    connect(&p_.loop, &ReadingLoop::readingEnded, this, [this] { readingStarted_ = false; });
    connect(&p_.loop, &ReadingLoop::portFailed, this, &RecordingSession::askPortBox);
    // The box about a lost port goes once the port works again: it must not outlive the outage.
    connect(&p_.loop, &ReadingLoop::connectionChanged, this, [this](bool lost) {
        if (!lost)
            p_.prompts.closePortMessage();
    });
    openingTimer_.setInterval(std::chrono::milliseconds(100));
    connect(&openingTimer_, &QTimer::timeout, this, &RecordingSession::openingTick);
    connect(opening_.get(), &DataFileOpening::finished, this, &RecordingSession::openingFinished);
    connect(following_.get(), &DataFileFollowing::graphCaptionChanged, this,
            &RecordingSession::graphCaptionChanged);
}

RecordingSession::~RecordingSession() = default;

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

std::optional<QString> RecordingSession::askSaveName(const QString& name) {
    auto chosen = p_.prompts.saveFileName(dialogFolder_.proposed(name), saveFilter());
    if (chosen)
        dialogFolder_.chosen(*chosen);
    return chosen;
}

std::optional<QString> RecordingSession::chooseSessionName() {
    const QString proposed = "Дані " + p_.formats.dateText(p_.clock.now().date());
    auto name = askSaveName(proposed);
    if (!name)
        return std::nullopt;
    // Either file would be overwritten, so either one existing is worth the question.
    if (exists(SessionFileNames::log(*name)) || exists(SessionFileNames::data(*name))) {
        if (!p_.prompts.warningYesNo(Prompts::overwriteQuestion()))
            name = askSaveName(QString());
    }
    return name;
}

bool RecordingSession::acceptableName(const QString& name) {
    const auto problem = SessionFileNames::problem(name);
    if (problem) {
        p_.prompts.error(QStringLiteral("Не вдалося розпочати сесію: %1").arg(*problem),
                         QStringLiteral("Сесію не розпочато. Оберіть інше ім'я."));
    }
    return !problem;
}

bool RecordingSession::setUpSession(const QString& name) {
    const QDate today = p_.clock.now().date();
    const QString date = p_.formats.dateText(today);
    recorder_->listDayShown(today);
    p_.display.append(QStringList{RecordLines::displayDayHeader(date),
                                  RecordLines::displayHeading1(), RecordLines::displayHeading2()});

    if (const auto failure = recorder_->create(name, today)) {
        p_.prompts.error(failure->message(),
                         QStringLiteral("Сесію не розпочато. Оберіть іншу папку або ім'я."));
        return false;
    }
    baseName_ = name;
    readingStarted_ = false;
    emit filesSetUp(name);
    setShownName(name);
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
            ok = name && !name->isEmpty() && acceptableName(*name) && setUpSession(*name);
        }
        if (!ok) {
            // No session, no reading: the window is as it was before the press.
            setSaveControls(saveBefore);
            return;
        }
    }

    following_->stop();      // this window's own readings go into the list from now on
    setShownName(baseName_); // a file opened meanwhile is joined by the session's readings
    p_.loop.start();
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
    p_.loop.stop();
    setStopEnabled(false);
    setSaveControls(true);
}

void RecordingSession::recordSample() {
    recordReading(p_.loop.sample());
}

void RecordingSession::recordReading(const ReadingSample& sample) {
    recorder_->record(sample);
}

void RecordingSession::portChosen(const QString& portName) {
    p_.loop.setPortName(portName);
}

void RecordingSession::portClicked(const QString& portName) {
    p_.loop.setPortName(portName);
    // A click on the button that is already checked changes nothing, so it stops nothing.
    if (portName == clickedPort_)
        return;
    clickedPort_ = portName;
    if (p_.loop.Timer3.isActive())
        stopPressed();
}

void RecordingSession::askPortBox(const QString& portName, const OpenFailure& failure) {
    // Asked for once the reopen tick has returned: nothing a person does with the box is ever
    // waited for inside reading's ticks, and reading goes on while it is open.
    const QString text = PortErrorText::message(portName);
    const QString details = PortErrorText::details(failure);
    QMetaObject::invokeMethod(
        this, [this, text, details] { p_.prompts.portMessage(text, details); },
        Qt::QueuedConnection);
}

void RecordingSession::setReconnectEnabled(bool enabled) {
    p_.loop.setReconnectEnabled(enabled);
}

bool RecordingSession::reconnectEnabled() const {
    return p_.loop.reconnectEnabled();
}

bool RecordingSession::connectionLost() const {
    return p_.loop.connectionLost();
}

QString RecordingSession::intervalText(int seconds) {
    if (seconds < 60)
        return QStringLiteral("%1 c").arg(seconds);
    return QStringLiteral("%1 хв %2 c").arg(seconds / 60).arg(seconds % 60);
}

QString RecordingSession::setInterval(int seconds) {
    seconds = std::clamp(seconds, 1, 3000);
    p_.loop.setRecordInterval(std::chrono::seconds(seconds));
    return intervalText(seconds);
}

void RecordingSession::openDataFile() {
    if (opening_->isRunning())
        return; // one file at a time; Esc stops the one being read
    const auto name = p_.prompts.openFileName(openFilter());
    if (!name)
        return;
    following_->stop();
    openingName_ = *name;
    if (QFileInfo(*name).size() < openInBackgroundFrom) {
        showOpened(*name, opening_->loadNow(*name), false);
        return;
    }
    readingsAtOpening_ = p_.readings.count();
    textLinesAtOpening_ = p_.display.textLines().size();
    openingStarted_ = p_.clock.steadyNow();
    openingShown_ = false;
    opening_->start(*name);
    openingTimer_.start();
}

bool RecordingSession::isOpening() const {
    return opening_->isRunning();
}

bool RecordingSession::openingsEnded() const {
    return opening_->isIdle();
}

void RecordingSession::cancelOpening() {
    if (!opening_->isRunning())
        return;
    opening_->cancel();
    openingTimer_.stop();
    if (std::exchange(openingShown_, false))
        emit openingProgress(-1);
}

void RecordingSession::openingTick() {
    if (!opening_->isRunning())
        return;
    // A quick open shows nothing: only one that makes a person wait says how far it is.
    if (p_.clock.steadyNow() - openingStarted_ < std::chrono::milliseconds(300))
        return;
    const qsizetype total = opening_->bytesTotal();
    const int percent =
        total > 0 ? int(std::min<qsizetype>(100, opening_->bytesDone() * 100 / total)) : 0;
    openingShown_ = true;
    emit openingProgress(percent);
}

void RecordingSession::openingFinished() {
    openingTimer_.stop();
    if (std::exchange(openingShown_, false))
        emit openingProgress(-1);
    showOpened(openingName_, opening_->take(), true);
}

void RecordingSession::showOpened(const QString& fileName, DataFileOpening::Result result,
                                  bool carryRecent) {
    if (result.fileError) {
        p_.display.clear();
        p_.readings.clear();
        p_.prompts.error(result.fileError->message());
        return;
    }
    LoadedDataFile& loaded = result.loaded;
    if (loaded.cancelled)
        return;
    if (loaded.caption)
        emit graphCaptionChanged(*loaded.caption);
    const QString suffix = QLatin1Char('.') + QFileInfo(fileName).suffix();
    setShownName(fileName.endsWith(suffix) ? fileName.chopped(suffix.size()) : fileName);
    // Followed only while the list is the file's alone: readings recorded after it would mix
    // with the records added to it.
    bool followable = result.followFrom && !p_.loop.isReading();
    if (carryRecent) {
        // Readings recorded while the file was read come after it, as they would have if it had
        // opened at once.
        const auto offset = qsizetype(loaded.readings.readings.size());
        for (const DisplayList::TextLine& line :
             p_.display.textLinesSince(textLinesAtOpening_, readingsAtOpening_))
            loaded.textLines.push_back({line.readingsBefore + offset, line.text});
        const std::vector<Reading> recent = p_.readings.since(readingsAtOpening_);
        auto& into = loaded.readings.readings;
        into.insert(into.end(), recent.begin(), recent.end());
        followable = followable && recent.empty();
    }
    p_.display.setTextLines(std::move(loaded.textLines));
    p_.readings.replace(std::move(loaded.readings));
    if (followable)
        following_->start(fileName, *result.followFrom);

    if (loaded.error) {
        // The line and its text in the box itself: they are what the person has to look for.
        p_.prompts.error(
            QStringLiteral("Не вдалося прочитати файл даних «%1»\nРядок %2: %3")
                .arg(fileName, QString::number(loaded.error->line), loaded.error->message));
    }
}

void RecordingSession::saveAs() {
    auto name = askSaveName(shownName_);
    if (!name)
        return;
    // The question is about the file that will really be written.
    if (exists(SessionFileNames::savedList(*name)) &&
        !p_.prompts.warningYesNo(Prompts::overwriteQuestion())) {
        name = askSaveName(QString());
        if (!name)
            return;
    }
    if (name->isEmpty())
        return;
    const DisplayList& list = p_.display;
    const auto failure = Cp1251TextFile::write(
        SessionFileNames::savedList(*name), list.count(),
        [&list](qsizetype index) { return list.line(index); }, Cp1251TextFile::Mode::Whole,
        Cp1251TextFile::Sync::Durable);
    if (failure)
        p_.prompts.error(failure->message());
}

void RecordingSession::clear() {
    if (!p_.prompts.warningYesNo(kClearQuestion))
        return;
    cancelOpening();
    following_->stop();
    baseName_.clear();
    recorder_->close();
    stopPressed();
    setSaveControls(false);
    p_.display.clear();
    p_.readings.clear();
    emit graphCaptionChanged(p_.formats.dateText(p_.clock.now().date()));
    setShownName(QString());
}

void RecordingSession::setShownName(const QString& name) {
    if (name == shownName_)
        return;
    shownName_ = name;
    emit shownNameChanged(name);
}

} // namespace vezha
