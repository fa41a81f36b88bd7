#pragma once

#include "DataFileOpening.h"
#include <QDate>

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

namespace vezha {

class Clock;
struct OpenFailure;
class DateSeparatorRule;
class DisplayList;
class FrameDecoder;
class Readings;
class PortReconnect;
class Prompts;
class ReadingFreshness;
class ReadingTimers;
class SessionFiles;
class TextFormats;

// The recording session: start and stop reading, set up a session's files, record readings into
// the display list, the graph and both files; open a data file, save the list, clear.
// The main window's handlers are thin calls into it.
class RecordingSession : public QObject {
    Q_OBJECT
public:
    struct Parts {
        const TextFormats& formats;
        DateSeparatorRule& separatorRule;
        const FrameDecoder& decoder;
        const Clock& clock;
        Prompts& prompts;
        ReadingTimers& timers;
        Readings& readings;
        DisplayList& display;
    };
    explicit RecordingSession(Parts parts, QObject* parent = nullptr);
    ~RecordingSession() override;

    void dataPressed();  // the data button
    void stopPressed();  // the Stop button; also run by clear and by closing the window
    void recordSample(); // Timer3 and a repeat press of the data button
    // A port button: a change of port stops reading while Timer3 runs.
    void portClicked(const QString& portName);
    void portFailed(); // the port could not be opened: reading off (Timer2, Timer1, Timer3)

    // Reading's ticks, reported by the window's timers. Once polls are reported, a record step
    // records only fresh values (a complete frame read less than two seconds ago).
    void pollFinished(bool newFrame); // after each poll of the port
    // After each reopen. A port that has worked in this run of reading and then fails does not
    // end reading: the reopen goes on at a slower pace (Timer2's interval) and the box naming the
    // port is asked for once per outage. A failure at the first open of a run, or any failure
    // while reconnecting is off, switches reading off with the box, as portFailed() does. The
    // box is asked for after the caller has returned, never from within its tick.
    void reopenFinished(const QString& portName, const std::optional<OpenFailure>& failure);
    void setReconnectEnabled(bool enabled);
    bool reconnectEnabled() const;
    bool connectionLost() const;
    bool valueFresh() const { return fresh_; }
    int skippedInARow() const { return skippedInARow_; }
    void openDataFile(); // the open button
    // A large file is read on another thread; reading, recording and the windows go on meanwhile.
    bool isOpening() const;
    void cancelOpening(); // what was shown before stays
    // Files from this size on are read on another thread; smaller ones at once.
    qsizetype openInBackgroundFrom = qsizetype(4) << 20;
    void saveAs(); // save-as: the display list to name + " .txt"
    void clear();  // ends the session after a question
    // Slider position in seconds (1..3000); returns the label's text.
    QString setInterval(int seconds);
    static QString intervalText(int seconds);

    QString baseName() const { return baseName_; }
    bool readingStarted() const { return readingStarted_; }
    QDate sessionDate() const;
    bool stopEnabled() const { return stopEnabled_; }
    bool saveControlsEnabled() const { return saveEnabled_; }

    static QString saveFilter();
    static QString openFilter();

signals:
    void controlsChanged();    // Stop button or save controls
    void temperatureCleared(); // Stop: empty the temperature box, bar to 0
    void readingStopped();     // Stop: the port is let go until the next start
    void graphCaptionChanged(const QString& caption);
    // The port failed after working (true); it works again, or a new run of reading begins (false).
    void connectionChanged(bool lost);
    void freshnessChanged(bool fresh); // no frame for two seconds, or frames again
    void readingSkipped();             // the first record step of a run of stale ones
    // A file being opened has taken a while: how far it is, in per cent; then once more when it
    // is over (opened, failed or cancelled), with -1.
    void openingProgress(int percent);

private:
    std::optional<QString> chooseSessionName();
    bool setUpSession(const QString& name);
    void setSaveControls(bool enabled);
    void setStopEnabled(bool enabled);
    void beginRunOfReading();
    void updateFreshness();
    void askPortBox(const QString& portName, const OpenFailure& failure);
    void openingTick();
    void openingFinished();
    void showOpened(const QString& fileName, DataFileOpening::Result result, bool carryRecent);

    Parts p_;
    QString baseName_;
    QString portName_ = QStringLiteral("COM1"); // checked when the program starts
    bool readingStarted_ = false;
    // Made in the constructor, where their types are known.
    std::unique_ptr<SessionFiles> files_;
    std::unique_ptr<ReadingFreshness> freshness_;
    std::unique_ptr<PortReconnect> reconnect_;
    std::unique_ptr<DataFileOpening> opening_;
    QTimer openingTimer_;
    QString openingName_;
    std::chrono::steady_clock::time_point openingStarted_;
    bool openingShown_ = false; // its progress is on show
    // What was recorded while a file was being opened goes after it, as if it came after.
    qsizetype readingsAtOpening_ = 0;
    std::size_t textLinesAtOpening_ = 0;
    bool pollsReported_ = false; // until they are, every record step records, as before
    bool fresh_ = true;          // as last announced
    int skippedInARow_ = 0;
    QDate listDate_; // of the last day header in the list: the log's may lag while it fails
    bool stopEnabled_ = false;
    bool saveEnabled_ = false;
    bool recordErrorShown_ = false; // a record-step failure was reported and none succeeded since
    bool settingUp_ = false;        // the set-up's dialogs are open
};

} // namespace vezha
