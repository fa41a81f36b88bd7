#pragma once

#include "DataFileOpening.h"
#include "DialogFolder.h"

#include <QDate>

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

namespace vezha {

class Clock;
class DataFileFollowing;
struct OpenFailure;
class DateSeparatorRule;
class DisplayList;
class Readings;
class Prompts;
class ReadingLoop;
class SessionRecorder;
struct ReadingSample;
class TextFormats;

// The recording session: start and stop reading, set up a session's files, record readings into
// the display list, the graph and both files; open a data file, save the list, clear.
// The main window's handlers are thin calls into it; reading itself is the loop's.
class RecordingSession : public QObject {
    Q_OBJECT
public:
    struct Parts {
        const TextFormats& formats;
        DateSeparatorRule& separatorRule;
        const Clock& clock;
        Prompts& prompts;
        ReadingLoop& loop;
        Readings& readings;
        DisplayList& display;
    };
    explicit RecordingSession(Parts parts, QObject* parent = nullptr);
    ~RecordingSession() override;

    void dataPressed();  // the data button
    void stopPressed();  // the Stop button; also run by clear and by closing the window
    void recordSample(); // a repeat press of the data button: the value now
    void recordReading(const ReadingSample& sample); // Timer3's, and the above
    // The record step, shared with vezha-record.
    SessionRecorder& recorder() { return *recorder_; }
    // The checked port button, however it came to be checked: the next reopen opens it.
    void portChosen(const QString& portName);
    // A port button clicked: a change of port stops reading while Timer3 runs.
    void portClicked(const QString& portName);
    void setReconnectEnabled(bool enabled);
    bool reconnectEnabled() const;
    bool connectionLost() const;
    void openDataFile(); // the open button
    // A large file is read on another thread; reading, recording and the windows go on meanwhile.
    bool isOpening() const;
    void cancelOpening(); // what was shown before stays
    // No open going on, and the threads of those stopped have ended.
    bool openingsEnded() const;
    // Files from this size on are read on another thread; smaller ones at once.
    qsizetype openInBackgroundFrom = qsizetype(4) << 20;
    // An opened file that grows is followed until another is opened, the list is cleared or
    // reading starts.
    DataFileFollowing& following() { return *following_; }
    void saveAs(); // save-as: the display list to name + " .txt"
    // Where the set-up and save dialogs open: the current folder unless the program says
    // otherwise.
    DialogFolder& dialogFolder() { return dialogFolder_; }
    void clear(); // ends the session after a question
    // Slider position in seconds (1..3000); returns the label's text.
    QString setInterval(int seconds);
    static QString intervalText(int seconds);

    QString baseName() const { return baseName_; }
    bool readingStarted() const { return readingStarted_; }
    bool stopEnabled() const { return stopEnabled_; }
    bool saveControlsEnabled() const { return saveEnabled_; }

    static QString saveFilter();
    static QString openFilter();

signals:
    void controlsChanged();    // Stop button or save controls
    void temperatureCleared(); // Stop: empty the temperature box, bar to 0
    void graphCaptionChanged(const QString& caption);
    // A session's files were set up under `baseName`, before its first reading.
    void filesSetUp(const QString& baseName);
    // What is shown now by the name a person gave it: the session's base name, or the opened
    // file's path without its suffix; empty after the list is cleared.
    void shownNameChanged(const QString& baseName);
    // A file being opened has taken a while: how far it is, in per cent; then once more when it
    // is over (opened, failed or cancelled), with -1.
    void openingProgress(int percent);

private:
    std::optional<QString> chooseSessionName();
    bool acceptableName(const QString& name); // says why when it is not
    bool setUpSession(const QString& name);
    void setSaveControls(bool enabled);
    void setStopEnabled(bool enabled);
    void setShownName(const QString& name);
    void askPortBox(const QString& portName, const OpenFailure& failure);
    void openingTick();
    void openingFinished();
    void showOpened(const QString& fileName, DataFileOpening::Result result, bool carryRecent);

    std::optional<QString> askSaveName(const QString& name);

    Parts p_;
    DialogFolder dialogFolder_;
    QString baseName_;
    QString shownName_;
    QString clickedPort_ = QStringLiteral("COM1"); // checked when the program starts
    bool readingStarted_ = false;
    // Made in the constructor, where their types are known.
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<DataFileOpening> opening_;
    std::unique_ptr<DataFileFollowing> following_;
    QTimer openingTimer_;
    QString openingName_;
    std::chrono::steady_clock::time_point openingStarted_;
    bool openingShown_ = false; // its progress is on show
    // What was recorded while a file was being opened goes after it, as if it came after.
    qsizetype readingsAtOpening_ = 0;
    std::size_t textLinesAtOpening_ = 0;
    bool stopEnabled_ = false;
    bool saveEnabled_ = false;
    bool settingUp_ = false; // the set-up's dialogs are open
};

} // namespace vezha
