#pragma once

#include "AlarmMonitor.h"
#include "FrameDecoder.h"
#include "ReadingSample.h"
#include "ReadingStatusLine.h"
#include "StatusPanelWidth.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>
#include <limits>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableView;
class ActivityBar;
class DisplayListModel;
class TForm4;
class TForm5;
class TForm6;

namespace vezha {
class AlarmWatch;
struct AlarmChange;
class Clock;
class DisplayList;
class Prompts;
class ReadingLoop;
class RecordingSession;
class SessionNotes;
class TextFormats;
} // namespace vezha

// What the main window shows and forwards its events to; the application owns all of it.
struct TForm1Logic {
    vezha::RecordingSession& session;
    const vezha::ReadingLoop& loop; // what is read, shown as it comes
    const vezha::DisplayList& display;
    const vezha::TextFormats& formats;
    const vezha::Clock& clock;
    vezha::Prompts& prompts;
    QString helpProgram; // the help program's path
    QString notice;      // said once on the status bar: the files' dates are not the settings'
    vezha::AlarmWatch* alarms = nullptr;  // the alarm limits on what is read; none: no menu item
    vezha::SessionNotes* notes = nullptr; // the notes of what is shown; none: no menu item
};

// The main window: the controls, the menus and the status bar. Its handlers forward to the
// recording session; it shows what the reading loop and the session tell.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const TForm1Logic& logic, QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows the menus open; created after this one.
    void setWindows(TForm4* form4, TForm5* form5, TForm6* form6);
    // The graph window was hidden (by its title bar or otherwise): the menu's mark follows.
    void graphWindowHidden();

    QString portName() const; // the checked port button's name, empty if none
    QString helpProgram() const { return logic_.helpProgram; }
    QLabel* statusPanel(int index) const { return panels_[index]; }

    // Controls, named as in the design.
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    ActivityBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn_save = nullptr;
    QPushButton* BitBtn1 = nullptr;
    // "Підтвердити": shown while an alarm sounds; silences it, as the menu item does.
    QPushButton* BitBtn_acknowledge = nullptr;
    QFrame* Panel1 = nullptr;
    std::array<QRadioButton*, 5> RadioButtons{}; // RadioButton1 to RadioButton5: COM1 to COM5
    QTableView* Memo3 = nullptr;
    QWidget* StatusBar1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* N3 = nullptr;
    QAction* N_reconnect = nullptr; // "Відновлювати зв'язок": a port that worked is reopened
    QAction* N_alarms = nullptr;      // "Межі сигналізації..."
    QAction* N_acknowledge = nullptr; // "Підтвердити" (F9): the alarm sounding is heard
    QAction* N4 = nullptr;
    QAction* N8 = nullptr;
    QAction* N10 = nullptr;
    QAction* N_note = nullptr; // "Примітка...": a note pinned to now, during a session
    QAction* N5 = nullptr;
    QAction* N6 = nullptr;
    QAction* N7 = nullptr;
    QTimer Timer_bar;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void FormCloseQuery(bool& canClose);
    void Timer_barTimer();
    void showClock(); // the time and the date panels
    void BitBtn1Click();
    void N4Click();
    void BitBtn4Click();
    void BitBtn2Click();
    void TrackBar1Change();
    void RadioButton1Click();
    void BitBtn5Click();
    void N3Click();
    void BitBtn_saveClick();
    void N10Click();
    void N8Click();
    void N5Click();
    void N6Click();
    void N7Click();
    void N_alarmsClick();
    void N_acknowledgeClick();

    void createControls();
    void createMenu();
    void connectLogic();
    void syncControls();
    void fitPanels();
    void updatePortFocus();
    void clearTemperature();
    void showPoll(const vezha::FrameDecoder::Effect& effect);
    void showValue(const vezha::ReadingSample& sample);
    void paintAlarm();
    void showValueAsFresh(bool fresh);
    void connectAlarms();
    void showAlarm();
    void showSounding(bool sounding);

    TForm1Logic logic_;
    bool placed_ = false;
    bool showsTemperature_ = true;     // the box shows a temperature, not 65535
    std::optional<qint32> shownValue_; // the number the box shows, none when it is empty
    bool scrollPending_ = false;
    vezha::ReadingStatusLine statusLine_;
    qint64 clockSecond_ = std::numeric_limits<qint64>::min(); // the second the clock shows
    QWidget* client_ = nullptr;
    QLabel* panels_[3] = {};
    StatusPanelWidth panelWidths_[2]; // of the clock's and the date's panels
    DisplayListModel* memoModel_ = nullptr;
    QPointer<TForm4> form4_;
    QPointer<TForm5> form5_;
    QPointer<TForm6> form6_;
};
