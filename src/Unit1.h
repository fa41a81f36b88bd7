/*
 * Declares the main window, which takes its clock, prompts, serial device, locale, environment and
 * help program through TForm1Services and holds the recording logic (decoder, port cycle, timers,
 * display list, graph series, session) in unique_ptr members. Other code reaches that logic
 * through reference accessors that dereference those members, so the references are good only
 * while the window lives. The other windows are handed in after construction through setWindows
 * and kept in QPointer members. The controls are public raw pointers named as in the design, and
 * they start null.
 */
#pragma once

#include "recording/LocaleFormats.h"

#include <QMainWindow>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTimer>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QTableView;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QFrame;
class TForm4;
class TForm5;
class TForm6;
class DisplayListModel;

namespace vezha {
class Clock;
class DateSeparatorRule;
class DisplayList;
class FrameDecoder;
class GraphSeries;
class Prompts;
class ReadingTimers;
class RecordingSession;
class SerialDevice;
class SerialPortCycle;
class TextFormats;
} // namespace vezha

// What the main window works with from outside. Anything left empty is the real thing: the
// system clock, real dialogs, the serial port, the system's regional settings and environment,
// and the help program beside Вежа.
struct TForm1Services {
    vezha::Clock* clock = nullptr;
    vezha::Prompts* prompts = nullptr;
    vezha::SerialDevice* device = nullptr;
    std::optional<vezha::LocaleFormats> locale;
    std::optional<QProcessEnvironment> environment;
    QString helpProgram;
};

// The main window. It owns all logic; its handlers are thin calls into it.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(TForm1Services services = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows the menus open; created after this one.
    void setWindows(TForm4* form4, TForm5* form5, TForm6* form6);

    // These accessors dereference their unique_ptr with no null check, so call them only on a
    // fully constructed window.
    vezha::RecordingSession& session() { return *session_; }
    vezha::GraphSeries& graph() { return *graph_; }
    vezha::DisplayList& display() { return *display_; }
    vezha::ReadingTimers& timers() { return *timers_; }
    vezha::FrameDecoder& decoder() { return *decoder_; }
    const vezha::TextFormats& formats() const { return *formats_; }
    const vezha::Clock& clock() const { return *clock_; }
    QString helpProgram() const { return helpProgram_; }
    QString portName() const; // the checked port button's name, empty if none
    QWidget* clientArea() const { return client_; }
    // The index is not checked; only 0, 1 and 2 are valid, the size of panels_.
    QLabel* statusPanel(int index) const { return panels_[index]; }

    // Controls, named as in the design.
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn_save = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QFrame* Panel1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QTableView* Memo3 = nullptr;
    QWidget* StatusBar1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr;
    QAction* N8 = nullptr;
    QAction* N10 = nullptr;
    QAction* N5 = nullptr;
    QAction* N6 = nullptr;
    QAction* N7 = nullptr;
    // Held by value rather than by pointer, so the timer stops and is destroyed together with the
    // window.
    QTimer Timer_bar;

    // Handlers.
    void FormShow();
    void FormCloseQuery(bool& canClose);
    void Timer_barTimer();
    void BitBtn1Click();
    void N4Click();
    void BitBtn4Click();
    void BitBtn2Click();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void RecordSample();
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

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createMenu();
    void connectLogic();
    void syncControls();
    void fitPanels();
    void showBar(int position);
    void updatePortFocus();
    void clearTemperature();

    // The unique_ptr members own their objects, while clock_ and prompts_ are plain pointers, so
    // what they point to may be owned elsewhere, for example a clock passed in through
    // TForm1Services.
    std::unique_ptr<vezha::Clock> ownClock_;
    std::unique_ptr<vezha::Prompts> ownPrompts_;
    std::unique_ptr<vezha::SerialDevice> ownDevice_;
    vezha::Clock* clock_ = nullptr;
    vezha::Prompts* prompts_ = nullptr;

    // Members are destroyed in reverse order of declaration, so session_ goes first and
    // separatorRule_ last. Keep this order in mind if one of these objects uses another while it
    // is being destroyed.
    std::unique_ptr<vezha::DateSeparatorRule> separatorRule_;
    std::unique_ptr<vezha::TextFormats> formats_;
    std::unique_ptr<vezha::FrameDecoder> decoder_;
    std::unique_ptr<vezha::SerialPortCycle> cycle_;
    std::unique_ptr<vezha::ReadingTimers> timers_;
    std::unique_ptr<vezha::DisplayList> display_;
    std::unique_ptr<vezha::GraphSeries> graph_;
    std::unique_ptr<vezha::RecordingSession> session_;

    QString helpProgram_;
    bool placed_ = false;
    bool scrollPending_ = false;
    QWidget* client_ = nullptr;
    // These are the three status-bar labels returned by statusPanel, zero-initialised to null
    // until they are created.
    QLabel* panels_[3] = {};
    DisplayListModel* memoModel_ = nullptr;
    // A QPointer becomes null when the window it tracks is destroyed, so a form deleted before
    // this one reads as null instead of dangling.
    QPointer<TForm4> form4_;
    QPointer<TForm5> form5_;
    QPointer<TForm6> form6_;
};
