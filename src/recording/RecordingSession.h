#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

namespace vezha {

class Clock;
struct OpenFailure;
class DateSeparatorRule;
class DisplayList;
class FrameDecoder;
class GraphSeries;
class Prompts;
class ReadingTimers;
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
        DisplayList& display;
        GraphSeries& graph;
    };
    explicit RecordingSession(Parts parts, QObject* parent = nullptr);

    void dataPressed();  // the data button
    void stopPressed();  // the Stop button; also run by clear and by closing the window
    void recordSample(); // Timer3 and a repeat press of the data button
    // A port button: a change of port stops reading while Timer3 runs.
    void portClicked(const QString& portName);
    void portFailed(); // the port could not be opened: reading off (Timer2, Timer1, Timer3)
    // The reopen tick's outcome for `portName`: a port that could not be opened switches
    // reading off and is reported in a box.
    void reopenFinished(const QString& portName, const std::optional<OpenFailure>& failure);
    void openDataFile(); // the open button
    void saveAs();       // save-as: the display list to name + " .txt"
    void clear();        // ends the session after a question
    // Slider position in seconds (1..3000); returns the label's text.
    QString setInterval(int seconds);
    static QString intervalText(int seconds);

    QString baseName() const { return baseName_; }
    bool readingStarted() const { return readingStarted_; }
    QDate sessionDate() const { return sessionDate_; }
    bool stopEnabled() const { return stopEnabled_; }
    bool saveControlsEnabled() const { return saveEnabled_; }

    static QString saveFilter();
    static QString openFilter();

signals:
    void controlsChanged();    // Stop button or save controls
    void temperatureCleared(); // Stop: empty the temperature box, bar to 0
    void readingStopped();     // Stop: the port is let go until the next start
    void graphCaptionChanged(const QString& caption);

private:
    std::optional<QString> chooseSessionName();
    bool setUpSession(const QString& name);
    void setSaveControls(bool enabled);
    void setStopEnabled(bool enabled);

    Parts p_;
    QString baseName_;
    QString portName_ = QStringLiteral("COM1"); // checked when the program starts
    bool readingStarted_ = false;
    QDate sessionDate_;
    QDate listDate_; // of the last day header in the list: the log's may lag while it fails
    bool stopEnabled_ = false;
    bool saveEnabled_ = false;
    bool recordErrorShown_ = false; // a record-step failure was reported and none succeeded since
    bool settingUp_ = false;        // the set-up's dialogs are open
};

} // namespace vezha
