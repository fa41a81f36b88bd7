#include "Unit1.h"

#include "ActivityBar.h"
#include "AlarmText.h"
#include "AlarmWatch.h"
#include "Clock.h"
#include "DataFileFollowing.h"
#include "DisplayList.h"
#include "DisplayListModel.h"
#include "Prompts.h"
#include "ReadingLoop.h"
#include "RecordingSession.h"
#include "ReferenceOpening.h"
#include "Resources.h"
#include "SessionNotes.h"
#include "StatusHint.h"
#include "TextFormats.h"
#include "Ticker.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSlider>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace {

template <typename W> W* place(W* widget, const char* name, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QIcon& icon,
                    QRect geometry, const QString& hint) {
    auto* b = place(new QPushButton(text, parent), name, geometry);
    b->setIcon(icon);
    b->setIconSize(QSize(16, 16));
    // Enter presses the focused button, as Space does: outside a dialog Qt leaves it to this.
    b->setAutoDefault(true);
    StatusHint::set(b, hint);
    return b;
}

// Shows an information window, or brings it forward when it is already shown: never a second one.
void bringUp(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

TForm1::TForm1(const TForm1Logic& logic, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      logic_(logic) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Вежа  v2.1"));
    setWindowIcon(Resources::applicationIcon());
    setFont(Resources::sansFont(11));
    createControls();
    createMenu();
    connectLogic();
    connectAlarms();
    syncControls();
    if (!logic_.notice.isEmpty())
        statusLine_.notice(logic_.notice);

    // The client area below the menu has a fixed size, so the window cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();

    Timer_bar.setInterval(200);
    connect(&Timer_bar, &QTimer::timeout, this, &TForm1::Timer_barTimer);
    Timer_bar.start();
}

TForm1::~TForm1() = default;

void TForm1::createControls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setFixedSize(631, 342);
    client_->setAutoFillBackground(true);
    QPalette white = client_->palette();
    white.setColor(QPalette::Window, Qt::white);
    client_->setPalette(white);
    setCentralWidget(client_);
    QWidget* c = client_;

    Label3 = place(new QLabel(QStringLiteral("Поточна температура"), c), "Label3",
                   QRect(104, 16, 110, 13));
    // The label sizes itself to its text, which a substitute font may make a little wider.
    Label3->setMinimumSize(110, 13);
    Label3->adjustSize();

    Edit1 = place(new QLineEdit(c), "Edit1", QRect(112, 32, 102, 50));
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::ClickFocus);
    Edit1->setFont(Resources::serifFont(37, true));
    StatusHint::set(Edit1, QStringLiteral("Поточна температура"));

    ProgressBar1 = place(new ActivityBar(c), "ProgressBar1", QRect(24, 16, 25, 246));
    ProgressBar1->setOrientation(Qt::Vertical);
    ProgressBar1->setRange(40, 80);
    ProgressBar1->setValue(40);
    ProgressBar1->setTextVisible(false);
    StatusHint::set(ProgressBar1, QStringLiteral("Читання даних"));

    Label1 = place(new QLabel(QStringLiteral("1 c"), c), "Label1", QRect(104, 105, 113, 15));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    TrackBar1 = place(new QSlider(Qt::Horizontal, c), "TrackBar1", QRect(64, 125, 218, 33));
    TrackBar1->setRange(1, 3000);
    TrackBar1->setValue(1);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(1);
    TrackBar1->setTickPosition(QSlider::TicksBothSides);
    TrackBar1->setTickInterval(100);
    StatusHint::set(TrackBar1, QStringLiteral("Зміна часу збереження"));

    const QStyle* s = style();
    BitBtn4 = button(c, "BitBtn4", QStringLiteral("        Дані"),
                     s->standardIcon(QStyle::SP_DialogApplyButton), QRect(64, 211, 97, 25),
                     QStringLiteral("Запуск процесу зчитування даних"));
    BitBtn2 = button(c, "BitBtn2", QStringLiteral("       Стоп"),
                     s->standardIcon(QStyle::SP_DialogNoButton), QRect(185, 211, 97, 25),
                     QStringLiteral("Зупинка зчитування даних"));
    BitBtn5 = button(c, "BitBtn5", QStringLiteral("Відкрити"),
                     Resources::icon(QStringLiteral(":/icons/open-20x16.png")),
                     QRect(288, 8, 97, 25), QStringLiteral("Відкрити збережені дані"));
    BitBtn5->setIconSize(QSize(20, 16));
    BitBtn_save = button(c, "BitBtn_save", QStringLiteral("Зберегти"),
                         Resources::icon(QStringLiteral(":/icons/save-16x16.png")),
                         QRect(288, 41, 97, 25), QStringLiteral("Зберегти дані"));
    BitBtn1 = button(c, "BitBtn1", QStringLiteral("       Вихід"),
                     s->standardIcon(QStyle::SP_DialogCloseButton), QRect(288, 72, 97, 25),
                     QStringLiteral("Вихід з програми"));

    BitBtn_acknowledge =
        button(c, "BitBtn_acknowledge", QStringLiteral("Підтвердити"),
               s->standardIcon(QStyle::SP_MessageBoxWarning), QRect(64, 262, 218, 25),
               QStringLiteral("Вимкнути звук тривоги, що звучить (F9)"));
    BitBtn_acknowledge->hide();

    Panel1 = place(new QFrame(c), "Panel1", QRect(288, 112, 97, 130));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The raised frame's light edges are white, as the window is: give them a colour that shows,
    // so the frame is seen on all four sides.
    QPalette framed = Panel1->palette();
    framed.setColor(QPalette::Light, framed.color(QPalette::Mid));
    Panel1->setPalette(framed);
    StatusHint::set(Panel1, QStringLiteral("Вибір COM порта"));
    const int tops[] = {9, 32, 56, 79, 102};
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("COM%1").arg(i + 1);
        auto* radio = new QRadioButton(name, Panel1);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        radio->setGeometry(16, tops[i], 57, i == 4 ? 20 : 17);
        RadioButtons[i] = radio;
        connect(radio, &QRadioButton::toggled, this, &TForm1::updatePortFocus);
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                logic_.session.portChosen(portName());
        });
    }
    RadioButtons[0]->setChecked(true);
    updatePortFocus();

    memoModel_ = new DisplayListModel(logic_.display, this);
    // One column without headers or grid: a list that stays fast with a million lines, since
    // rows of a fixed height need no layout pass over all of them when one is added.
    Memo3 = place(new QTableView(c), "Memo3", QRect(408, 0, 223, 323));
    Memo3->setModel(memoModel_);
    Memo3->setFont(Resources::sansFont(16));
    Memo3->horizontalHeader()->hide();
    Memo3->horizontalHeader()->setStretchLastSection(true);
    Memo3->verticalHeader()->hide();
    Memo3->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Memo3->verticalHeader()->setDefaultSectionSize(QFontMetrics(Memo3->font()).height());
    Memo3->setShowGrid(false);
    Memo3->setWordWrap(false);
    Memo3->setTextElideMode(Qt::ElideNone);
    Memo3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Memo3->setSelectionMode(QAbstractItemView::NoSelection);
    Memo3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo3->setFocusPolicy(Qt::ClickFocus);
    StatusHint::set(Memo3, QStringLiteral("Дані для збереження"));

    // Three panels; the last one reaches to the right edge, as a status bar's last part does.
    StatusBar1 = place(new QWidget(c), "StatusBar1", QRect(0, 323, 631, 19));
    StatusBar1->setAutoFillBackground(true);
    StatusBar1->setPalette(QApplication::palette());
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        panels_[i] = panel;
    }
    fitPanels();

    setTabOrder(BitBtn4, BitBtn2);
    setTabOrder(BitBtn2, TrackBar1);
    setTabOrder(TrackBar1, BitBtn_save);
    setTabOrder(BitBtn_save, BitBtn5);
    setTabOrder(BitBtn5, BitBtn1);
    setTabOrder(BitBtn1, RadioButtons[0]);
    for (int i = 0; i + 1 < 5; ++i)
        setTabOrder(RadioButtons[i], RadioButtons[i + 1]);
}

void TForm1::createMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    const auto item = [](QMenu* menu, const char* name, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };

    QMenu* file = MainMenu1->addMenu(QStringLiteral("Файл"));
    N3 = item(file, "N3", QStringLiteral("Зберегти як..."));
    N3->setIcon(Resources::icon(QStringLiteral(":/icons/save-16x16.png")));
    N3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    N_reconnect = item(file, "N_reconnect", QStringLiteral("Відновлювати зв'язок"));
    N_reconnect->setCheckable(true);
    N_reconnect->setChecked(logic_.session.reconnectEnabled());
    if (logic_.alarms) {
        N_alarms = item(file, "N_alarms", QStringLiteral("Межі сигналізації..."));
        N_acknowledge = item(file, "N_acknowledge", QStringLiteral("Підтвердити"));
        N_acknowledge->setShortcut(QKeySequence(Qt::Key_F9));
        N_acknowledge->setEnabled(false);
    }
    N4 = item(file, "N4", QStringLiteral("Вихід"));
    N4->setIcon(Resources::icon(QStringLiteral(":/icons/exit-16x16.png")));

    QMenu* graph = MainMenu1->addMenu(QStringLiteral("Графік"));
    N8 = item(graph, "N8", QStringLiteral("Показувати"));
    N8->setCheckable(true);
    N10 = item(graph, "N10", QStringLiteral("Очистити"));
    if (logic_.notes) {
        N_note = item(graph, "N_note", QStringLiteral("Примітка..."));
        N_note->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
        N_note->setEnabled(logic_.notes->canNoteNow());
        connect(N_note, &QAction::triggered, logic_.notes, &vezha::SessionNotes::noteNow);
        connect(logic_.notes, &vezha::SessionNotes::availabilityChanged, N_note,
                [this] { N_note->setEnabled(logic_.notes->canNoteNow()); });
    }
    // The graph window's exports: each item forwards to the window.
    graph->addSeparator();
    const auto forward = [this](QAction* action, void (TForm6::*command)()) {
        connect(action, &QAction::triggered, this, [this, command] {
            if (form6_)
                (form6_.data()->*command)();
        });
    };
    forward(item(graph, "N11", QStringLiteral("Експорт у CSV...")), &TForm6::exportCsv);
    forward(item(graph, "N12", QStringLiteral("Зберегти зображення...")), &TForm6::saveImage);
    forward(item(graph, "N13", QStringLiteral("Друк...")), &TForm6::printChart);
    graph->addSeparator();
    forward(item(graph, "N_compare", QStringLiteral("Порівняти з...")), &TForm6::compareWith);
    forward(item(graph, "N_uncompare", QStringLiteral("Прибрати порівняння")),
            &TForm6::removeComparison);

    QMenu* help = MainMenu1->addMenu(QStringLiteral("Довідка"));
    N5 = item(help, "N5", QStringLiteral("Довідка з користування"));
    N5->setShortcut(QKeySequence(Qt::Key_F1));
    N6 = item(help, "N6", QStringLiteral("Про нас..."));
    N7 = item(help, "N7", QStringLiteral("Про програму..."));

    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(N_reconnect, &QAction::toggled, this,
            [this](bool on) { logic_.session.setReconnectEnabled(on); });
    // A checkable action flips its mark before it reports the click; N8Click decides from the
    // mark as it was, so put it back first.
    connect(N8, &QAction::triggered, this, [this](bool checked) {
        N8->setChecked(!checked);
        N8Click();
    });
    connect(N10, &QAction::triggered, this, &TForm1::N10Click);
    connect(N5, &QAction::triggered, this, &TForm1::N5Click);
    connect(N6, &QAction::triggered, this, &TForm1::N6Click);
    connect(N7, &QAction::triggered, this, &TForm1::N7Click);
}

void TForm1::connectLogic() {
    connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
    connect(BitBtn_save, &QPushButton::clicked, this, &TForm1::BitBtn_saveClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    for (QRadioButton* radio : RadioButtons)
        connect(radio, &QRadioButton::clicked, this, &TForm1::RadioButton1Click);

    connect(&logic_.loop, &vezha::ReadingLoop::polled, this, &TForm1::showPoll);
    connect(&logic_.loop, &vezha::ReadingLoop::valueRead, this, &TForm1::showValue);
    connect(&logic_.session, &vezha::RecordingSession::controlsChanged, this,
            &TForm1::syncControls);
    connect(&logic_.session, &vezha::RecordingSession::temperatureCleared, this,
            &TForm1::clearTemperature);
    connect(&logic_.loop, &vezha::ReadingLoop::connectionChanged, this, [this](bool lost) {
        statusLine_.connectionChanged(lost, portName(),
                                      logic_.formats.timeText(logic_.clock.now().time()));
        Timer_barTimer();
    });
    connect(&logic_.loop, &vezha::ReadingLoop::noiseChanged, this, [this](bool noisy) {
        statusLine_.noiseChanged(noisy);
        Timer_barTimer();
    });
    connect(&logic_.loop, &vezha::ReadingLoop::freshnessChanged, this, [this](bool fresh) {
        showValueAsFresh(fresh);
        statusLine_.freshnessChanged(fresh);
        Timer_barTimer();
    });
    connect(&logic_.loop, &vezha::ReadingLoop::readingSkipped, this, [this] {
        statusLine_.readingSkipped();
        Timer_barTimer();
    });
    // A long open says how far it is, and Esc stops it.
    connect(&logic_.session, &vezha::RecordingSession::openingProgress, this, [this](int percent) {
        statusLine_.openingProgress(percent);
        Timer_barTimer();
    });
    connect(&logic_.session.following(), &vezha::DataFileFollowing::statusChanged, this,
            [this](const QString& text) {
                statusLine_.followingChanged(text);
                Timer_barTimer();
            });
    auto* cancelOpening = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(cancelOpening, &QShortcut::activated, this, [this] { logic_.session.cancelOpening(); });
    // A burst of lines scrolls once.
    connect(memoModel_, &DisplayListModel::rowsAppended, Memo3, [this] {
        if (scrollPending_)
            return;
        scrollPending_ = true;
        QTimer::singleShot(0, Memo3, [this] {
            scrollPending_ = false;
            Memo3->scrollToBottom();
        });
    });
}

void TForm1::setWindows(TForm4* form4, TForm5* form5, TForm6* form6) {
    form4_ = form4;
    form5_ = form5;
    form6_ = form6;
    // "Прибрати порівняння" only while there is one to remove.
    if (auto* remove = findChild<QAction*>(QStringLiteral("N_uncompare")); remove && form6) {
        const vezha::ReferenceOpening& comparison = form6->comparison();
        remove->setEnabled(comparison.run() != nullptr);
        connect(&comparison, &vezha::ReferenceOpening::changed, remove,
                [remove, &comparison] { remove->setEnabled(comparison.run() != nullptr); });
    }
}

QString TForm1::portName() const {
    // The last checked button wins, as the buttons are tested in order.
    QString name;
    for (const QRadioButton* radio : RadioButtons)
        if (radio->isChecked())
            name = radio->text();
    return name;
}

// The port buttons are one stop for the Tab key, at the checked one; the arrow keys move
// between them.
void TForm1::updatePortFocus() {
    for (QRadioButton* radio : RadioButtons)
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// The first two panels keep their widths unless their texts need more (a time with AM/PM, a long
// date); the last one takes the rest.
void TForm1::fitPanels() {
    constexpr int designWidths[] = {75, 100};
    int left = 0;
    for (int i = 0; i < 3; ++i) {
        const int width = i < 2 ? panelWidths_[i].of(*panels_[i], designWidths[i])
                                : std::max(0, StatusBar1->width() - left);
        const QRect geometry(left, 0, width, StatusBar1->height());
        if (panels_[i]->geometry() != geometry)
            panels_[i]->setGeometry(geometry);
        left += width;
    }
}

void TForm1::syncControls() {
    BitBtn2->setEnabled(logic_.session.stopEnabled());
    BitBtn_save->setEnabled(logic_.session.saveControlsEnabled());
    N3->setEnabled(logic_.session.saveControlsEnabled());
}

void TForm1::clearTemperature() {
    Edit1->clear();
    shownValue_.reset();
    showsTemperature_ = true;
    ProgressBar1->reset(); // below the minimum: the bar shows empty
    showValueAsFresh(true);
    statusLine_.cleared();
}

void TForm1::showPoll(const vezha::FrameDecoder::Effect& effect) {
    if (effect.barChanged)
        ProgressBar1->showLevel(effect.barPosition);
}

void TForm1::showValue(const vezha::ReadingSample& sample) {
    // The same number comes again with every frame; an unchanged box needs no new text.
    if (sample.value != shownValue_) {
        shownValue_ = sample.value;
        Edit1->setText(vezha::TextFormats::valueText(sample.value));
    }
    const bool temperature = sample.isTemperature();
    if (temperature != showsTemperature_) {
        showsTemperature_ = temperature;
        paintAlarm();
    }
}

// A value that is no longer being measured stays readable, greyed.
void TForm1::showValueAsFresh(bool fresh) {
    QPalette palette = Edit1->palette();
    const QColor text =
        fresh ? QApplication::palette(Edit1).color(QPalette::Text)
              : QApplication::palette(Edit1).color(QPalette::Disabled, QPalette::Text);
    if (palette.color(QPalette::Text) == text)
        return;
    palette.setColor(QPalette::Text, text);
    Edit1->setPalette(palette);
}

void TForm1::connectAlarms() {
    if (!logic_.alarms)
        return;
    connect(N_alarms, &QAction::triggered, this, &TForm1::N_alarmsClick);
    connect(N_acknowledge, &QAction::triggered, this, &TForm1::N_acknowledgeClick);
    connect(BitBtn_acknowledge, &QPushButton::clicked, this, &TForm1::N_acknowledgeClick);
    connect(logic_.alarms, &vezha::AlarmWatch::changed, this, &TForm1::showAlarm);
    connect(logic_.alarms, &vezha::AlarmWatch::soundDue, this, [] { QApplication::beep(); });
    connect(logic_.alarms, &vezha::AlarmWatch::soundingChanged, this, &TForm1::showSounding);
}

// Beyond the upper limit the temperature box turns red, beyond the lower one blue, the pyrometer
// silent or seeing nothing for too long amber; the status bar says which alarm since when (the
// one raised last of those in force); once none is, both as they were.
void TForm1::showAlarm() {
    paintAlarm();
    const auto latest = logic_.alarms->latest();
    statusLine_.alarmChanged(
        latest ? vezha::AlarmText::status(*latest, logic_.formats.timeText(latest->time.time()))
               : QString());
    Timer_barTimer();
}

void TForm1::showSounding(bool sounding) {
    BitBtn_acknowledge->setVisible(sounding);
    N_acknowledge->setEnabled(sounding);
}

// 65535 (nothing in the pyrometer's sight) is shown as it comes, never in a limit's colour: it
// says nothing of the temperature, and the limit's alarm stays as it was until a temperature
// comes.
void TForm1::paintAlarm() {
    const vezha::AlarmWatch* alarms = logic_.alarms;
    const vezha::AlarmState limit =
        alarms && showsTemperature_ ? alarms->state() : vezha::AlarmState::Normal;
    const bool spell = alarms && (alarms->alarmOf(vezha::AlarmKind::Silent) ||
                                  alarms->alarmOf(vezha::AlarmKind::NoTarget));
    QPalette palette = Edit1->palette();
    const QColor base = limit == vezha::AlarmState::High  ? QColor(255, 80, 80)
                        : limit == vezha::AlarmState::Low ? QColor(90, 140, 255)
                        : spell                           ? QColor(255, 190, 60)
                                : QApplication::palette(Edit1).color(QPalette::Base);
    if (palette.color(QPalette::Base) == base)
        return;
    palette.setColor(QPalette::Base, base);
    Edit1->setPalette(palette);
}

void TForm1::N_alarmsClick() {
    if (const auto limits = logic_.prompts.alarmLimits(logic_.alarms->limits()))
        logic_.alarms->setLimits(*limits);
}

void TForm1::N_acknowledgeClick() {
    logic_.alarms->acknowledge();
}

void TForm1::showEvent(QShowEvent* event) {
    if (!placed_ && !event->spontaneous()) {
        placed_ = true; // centred on the desktop once; the user may move it afterwards
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TForm1::FormShow() {
    BitBtn4->setFocus();
}

// Asked while reading and recording go on: a mis-click must not end a night's recording. Only
// "Так" stops, whatever the Stop button's state.
void TForm1::FormCloseQuery(bool& canClose) {
    canClose = logic_.prompts.questionYesNo(QStringLiteral("Підтвердіть закриття"),
                                            QStringLiteral("Ви дійсно хочете закрити програму?"));
    if (canClose) {
        logic_.session.cancelOpening(); // a file half read is of no use to a closing program
        BitBtn2Click();
    }
}

void TForm1::Timer_barTimer() {
    // The time and the date shown change with the clock's second alone: four ticks in five read
    // no local time (which looks the time zone up afresh each time) and make no text.
    if (const qint64 second = logic_.clock.msecsSinceEpoch() / 1000; second != clockSecond_) {
        clockSecond_ = second;
        showClock();
    }
    panels_[2]->setText(statusLine_.text(StatusHint::underPointer()));
    // Last: the bar's repaint, done at once, takes the panels' new texts along in the same pass.
    ProgressBar1->showPending();
}

void TForm1::showClock() {
    const QDateTime now = logic_.clock.now();
    const QString texts[] = {QStringLiteral("Час ") + logic_.formats.timeText(now.time()),
                             QStringLiteral("Дата ") + logic_.formats.dateText(now.date())};
    // The panels are fitted again only when a text changes, and a text is measured only when it
    // may need more than its panel's least width.
    bool changed = false;
    for (int i = 0; i < 2; ++i) {
        if (panels_[i]->text() != texts[i]) {
            panels_[i]->setText(texts[i]);
            changed = true;
        }
    }
    if (changed)
        fitPanels();
}

// Told by the graph window as it hides, rather than looked up at every clock tick: the menu
// follows at once, however the window was closed.
void TForm1::graphWindowHidden() {
    N8->setChecked(false);
}

void TForm1::BitBtn1Click() {
    close();
}
void TForm1::N4Click() {
    close();
}
void TForm1::BitBtn4Click() {
    logic_.session.dataPressed();
}
void TForm1::BitBtn2Click() {
    logic_.session.stopPressed();
}

void TForm1::TrackBar1Change() {
    Label1->setText(logic_.session.setInterval(TrackBar1->value()));
}
void TForm1::RadioButton1Click() {
    logic_.session.portClicked(portName());
}
void TForm1::BitBtn5Click() {
    logic_.session.openDataFile();
}
void TForm1::N3Click() {
    logic_.session.saveAs();
}

void TForm1::BitBtn_saveClick() {
    if (N3->isEnabled())
        N3Click();
}

void TForm1::N10Click() {
    logic_.session.clear();
}

void TForm1::N8Click() {
    if (!form6_)
        return;
    if (!N8->isChecked()) {
        form6_->show();
        N8->setChecked(true);
    } else {
        form6_->hide();
        N8->setChecked(false);
    }
}

// The help program shows one window however often it is started: a second start brings the
// first one to the front.
void TForm1::N5Click() {
    const QString& help = logic_.helpProgram;
    if (!QFileInfo(help).isExecutable() ||
        !QProcess::startDetached(help, {}, QFileInfo(help).absolutePath())) {
        logic_.prompts.error(QStringLiteral("Не вдалося запустити програму довідки «%1»")
                                 .arg(QDir::toNativeSeparators(help)),
                             QStringLiteral("Програму довідки шукали за цим шляхом. Перевстановіть "
                                            "Вежу, щоб вона з'явилася знову."));
    }
}

void TForm1::N6Click() {
    bringUp(form5_);
}

void TForm1::N7Click() {
    bringUp(form4_);
}
