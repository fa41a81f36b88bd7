/*
 * The main window of the program. It takes each service it is handed, or builds its own, and
 * assembles the recording parts from them. It then lays out controls at fixed positions, builds
 * the menu and routes every button, menu item and timer to the recording session or the serial
 * port cycle. Timer1 polls the port and updates the activity bar and the value box, Timer2 reopens
 * the port and reports failures, and Timer3 records a sample. The session's signals come back to
 * enable the save controls, clear the temperature and retitle the graph window. The graph and
 * information menu items act only on the windows handed to setWindows.
 */
#include "Unit1.h"

#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "acquisition/FrameDecoder.h"
#include "acquisition/PortErrorText.h"
#include "acquisition/SerialDeviceFactory.h"
#include "acquisition/SerialPortCycle.h"
#include "recording/Clock.h"
#include "recording/DateSeparatorRule.h"
#include "recording/DisplayList.h"
#include "recording/GraphSeries.h"
#include "recording/ReadingTimers.h"
#include "recording/RecordingSession.h"
#include "recording/TextFormats.h"
#include "widgets/DisplayListModel.h"
#include "widgets/Resources.h"
#include "widgets/StatusHint.h"
#include "widgets/WidgetPrompts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QTableView>

#include <map>

namespace {

// The path is built from the executable's folder, for example "<app dir>/help/help", and gains
// ".exe" on Windows only.
QString defaultHelpProgram() {
    // Beside Вежа, never in the current folder: whatever lies there is not ours to run.
    QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/help/help");
#ifdef Q_OS_WIN
    path += QStringLiteral(".exe");
#endif
    return path;
}

// Sets the object name, taking it as Latin-1, and the geometry, then returns the same pointer with
// its own type, so a caller can create, place and keep a widget in one assignment.
template <typename W> W* place(W* widget, const char* name, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// Icons default to 16x16; a caller that needs another size sets it afterwards, as the open button
// does with 20x16.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QIcon& icon,
                    QRect geometry, const QString& hint) {
    auto* b = place(new QPushButton(text, parent), name, geometry);
    b->setIcon(icon);
    b->setIconSize(QSize(16, 16));
    StatusHint::set(b, hint);
    return b;
}

// The activity bar jumps between a few levels with every byte read, some fifty times a second
// while reading. The style draws a level the same way each time, so each level is drawn once
// and copied from then on, until the bar's size, look or state changes.
class ActivityBar final : public QProgressBar {
public:
    explicit ActivityBar(QWidget* parent) : QProgressBar(parent) {
        // Each level carries the window colour its parent fills with, so nothing beneath the
        // bar needs painting again.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // The current look is compared with the cached one; any difference in state, range, text,
    // size, palette, style or pixel ratio drops every cached level before drawing.
    void paintEvent(QPaintEvent*) override {
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        const qreal ratio = devicePixelRatioF();
        const Look look{option.state,   option.minimum,
                        option.maximum, option.textVisible,
                        size(),         option.palette.cacheKey(),
                        style(),        ratio};
        if (look != look_) {
            levels_.clear();
            look_ = look;
        }
        // operator[] inserts an empty pixmap the first time a value is seen. With the range 40..80
        // plus the reset value 39, at most 42 levels are ever cached per look.
        QPixmap& level = levels_[value()];
        if (level.isNull()) {
            // The pixmap is allocated in device pixels and tagged with the ratio, so it still
            // draws at logical size: a 25x246 bar at ratio 2 becomes a 50x492 pixmap shown as
            // 25x246.
            level = QPixmap(size() * ratio);
            level.setDevicePixelRatio(ratio);
            QPainter painter(&level);
            // With WA_OpaquePaintEvent nothing is cleared under the bar, so each cached level must
            // cover every pixel itself.
            painter.fillRect(rect(), option.palette.brush(QPalette::Window));
            style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        }
        QPainter(this).drawPixmap(0, 0, level);
    }

private:
    // Everything that changes how the style draws the bar. The palette is compared by its cache
    // key, which changes whenever the palette does, and the style by pointer.
    struct Look {
        QStyle::State state;
        int minimum = 0;
        int maximum = 0;
        bool textVisible = false;
        QSize size;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        qreal ratio = 0;
        bool operator==(const Look&) const = default;
    };
    Look look_;
    std::map<int, QPixmap> levels_;
};

// Shows an information window, or brings it forward when it is already shown: never a second one.
void bringUp(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

// The window flags leave out a maximize button, which suits the fixed size set below.
TForm1::TForm1(TForm1Services services, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint) {
    // Each service falls back to an instance this window owns; the raw pointer then refers to that
    // owned object, so the rest of the code never checks which case applies.
    if (services.clock) {
        clock_ = services.clock;
    } else {
        ownClock_ = std::make_unique<vezha::SystemClock>();
        clock_ = ownClock_.get();
    }
    if (services.prompts) {
        prompts_ = services.prompts;
    } else {
        ownPrompts_ = std::make_unique<WidgetPrompts>(this);
        prompts_ = ownPrompts_.get();
    }
    vezha::SerialDevice* device = services.device;
    if (!device) {
        ownDevice_ = vezha::makeSerialDevice();
        device = ownDevice_.get();
    }
    // An empty help path means the default one beside the executable.
    helpProgram_ = services.helpProgram.isEmpty() ? defaultHelpProgram() : services.helpProgram;

    // Parts that are taken by reference by later ones, such as the separator rule, the decoder and
    // the clock, are built first. createControls needs display_ for the list model, and
    // syncControls needs session_.
    separatorRule_ = std::make_unique<vezha::DateSeparatorRule>();
    formats_ = std::make_unique<vezha::TextFormats>(
        services.locale.value_or(vezha::LocaleFormats::fromSystem()), *separatorRule_);
    decoder_ = std::make_unique<vezha::FrameDecoder>();
    cycle_ = std::make_unique<vezha::SerialPortCycle>(
        *device, *decoder_,
        services.environment.value_or(QProcessEnvironment::systemEnvironment()));
    timers_ = std::make_unique<vezha::ReadingTimers>();
    display_ = std::make_unique<vezha::DisplayList>();
    graph_ = std::make_unique<vezha::GraphSeries>();
    session_ = std::make_unique<vezha::RecordingSession>(vezha::RecordingSession::Parts{
        *formats_, *separatorRule_, *decoder_, *clock_, *prompts_, *timers_, *display_, *graph_});

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Вежа  v2.1"));
    setWindowIcon(Resources::applicationIcon());
    setFont(Resources::sansFont(11));
    createControls();
    createMenu();
    connectLogic();
    syncControls();

    // The client area below the menu has a fixed size, so the window cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();

    // Started last, because its slot writes to the status panels that createControls makes.
    Timer_bar.setInterval(200);
    connect(&Timer_bar, &QTimer::timeout, this, &TForm1::Timer_barTimer);
    Timer_bar.start();
}

TForm1::~TForm1() = default;

// The client area is 631x342. The list fills x 408..631 above y 323, and the 19 pixel status strip
// fills the rest, so 323 + 19 = 342.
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

    // Range 40..80 starting at the minimum, so the bar starts out empty.
    ProgressBar1 = place(new ActivityBar(c), "ProgressBar1", QRect(24, 16, 25, 246));
    ProgressBar1->setOrientation(Qt::Vertical);
    ProgressBar1->setRange(40, 80);
    ProgressBar1->setValue(40);
    ProgressBar1->setTextVisible(false);
    StatusHint::set(ProgressBar1, QStringLiteral("Читання даних"));

    Label1 = place(new QLabel(QStringLiteral("1 c"), c), "Label1", QRect(104, 105, 113, 15));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // Values run from 1 to 3000 in steps of 1 for both arrows and page keys, with a tick every 100
    // along both sides.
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

    Panel1 = place(new QFrame(c), "Panel1", QRect(288, 112, 97, 130));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    StatusHint::set(Panel1, QStringLiteral("Вибір COM порта"));
    // Pointers to the members let one loop create all five buttons and store each in its own
    // field.
    QRadioButton** radios[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4,
                               &RadioButton5};
    const int tops[] = {9, 32, 56, 79, 102};
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("COM%1").arg(i + 1);
        auto* radio = new QRadioButton(name, Panel1);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        radio->setGeometry(16, tops[i], 57, i == 4 ? 20 : 17);
        *radios[i] = radio;
    }
    // The initial check is made before the toggled signals are connected, so updatePortFocus is
    // called once by hand to give the checked button its Tab stop.
    RadioButton1->setChecked(true);
    for (QRadioButton* radio :
         {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
        connect(radio, &QRadioButton::toggled, this, &TForm1::updatePortFocus);
    updatePortFocus();

    memoModel_ = new DisplayListModel(*display_, this);
    // One column without headers or grid: a list that stays fast with a million lines, since
    // rows of a fixed height need no layout pass over all of them when one is added.
    Memo3 = place(new QTableView(c), "Memo3", QRect(408, 0, 223, 323));
    Memo3->setModel(memoModel_);
    Memo3->setFont(Resources::sansFont(16));
    Memo3->horizontalHeader()->hide();
    Memo3->horizontalHeader()->setStretchLastSection(true);
    Memo3->verticalHeader()->hide();
    Memo3->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is exactly one line of the list's font high.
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
    // Panel i spans lefts[i] to lefts[i+1], giving widths of 75, 100 and 456.
    const int lefts[] = {0, 75, 175, 631};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setGeometry(lefts[i], 0, lefts[i + 1] - lefts[i], 19);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        panels_[i] = panel;
    }

    // The Tab order is set explicitly, as a chain through the buttons, slider and port buttons.
    setTabOrder(BitBtn4, BitBtn2);
    setTabOrder(BitBtn2, TrackBar1);
    setTabOrder(TrackBar1, BitBtn_save);
    setTabOrder(BitBtn_save, BitBtn5);
    setTabOrder(BitBtn5, BitBtn1);
    setTabOrder(BitBtn1, RadioButton1);
    setTabOrder(RadioButton1, RadioButton2);
    setTabOrder(RadioButton2, RadioButton3);
    setTabOrder(RadioButton3, RadioButton4);
    setTabOrder(RadioButton4, RadioButton5);
}

void TForm1::createMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    const auto item = [this](QMenu* menu, const char* name, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };

    QMenu* file = MainMenu1->addMenu(QStringLiteral("Файл"));
    N3 = item(file, "N3", QStringLiteral("Зберегти як..."));
    N3->setIcon(Resources::icon(QStringLiteral(":/icons/save-16x16.png")));
    N3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    N4 = item(file, "N4", QStringLiteral("Вихід"));
    N4->setIcon(Resources::icon(QStringLiteral(":/icons/exit-16x16.png")));

    QMenu* graph = MainMenu1->addMenu(QStringLiteral("Графік"));
    N8 = item(graph, "N8", QStringLiteral("Показувати"));
    N8->setCheckable(true);
    N10 = item(graph, "N10", QStringLiteral("Очистити"));
    // The graph window's exports: each item forwards to the window.
    graph->addSeparator();
    // form6_ is checked each time the item is triggered, not when it is connected, so the items
    // may be built before setWindows and do nothing while there is no graph window.
    const auto forward = [this](QAction* action, void (TForm6::*command)()) {
        connect(action, &QAction::triggered, this, [this, command] {
            if (form6_)
                (form6_.data()->*command)();
        });
    };
    forward(item(graph, "N11", QStringLiteral("Експорт у CSV...")), &TForm6::exportCsv);
    forward(item(graph, "N12", QStringLiteral("Зберегти зображення...")), &TForm6::saveImage);
    forward(item(graph, "N13", QStringLiteral("Друк...")), &TForm6::printChart);

    QMenu* help = MainMenu1->addMenu(QStringLiteral("Довідка"));
    N5 = item(help, "N5", QStringLiteral("Довідка з користування"));
    N5->setShortcut(QKeySequence(Qt::Key_F1));
    N6 = item(help, "N6", QStringLiteral("Про нас..."));
    N7 = item(help, "N7", QStringLiteral("Про програму..."));

    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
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

// Port buttons use clicked, which comes only from the user, while updatePortFocus listens to
// toggled, which also fires on programmatic changes.
void TForm1::connectLogic() {
    connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
    connect(BitBtn_save, &QPushButton::clicked, this, &TForm1::BitBtn_saveClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    for (QRadioButton* radio :
         {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
        connect(radio, &QRadioButton::clicked, this, &TForm1::RadioButton1Click);

    connect(&timers_->Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(&timers_->Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    connect(&timers_->Timer3, &QTimer::timeout, this, &TForm1::Timer3Timer);

    connect(session_.get(), &vezha::RecordingSession::controlsChanged, this, &TForm1::syncControls);
    connect(session_.get(), &vezha::RecordingSession::temperatureCleared, this,
            &TForm1::clearTemperature);
    connect(session_.get(), &vezha::RecordingSession::graphCaptionChanged, this,
            [this](const QString& caption) {
                if (form6_)
                    form6_->setWindowTitle(caption);
            });
    // A burst of lines scrolls once.
    connect(memoModel_, &DisplayListModel::rowsAppended, Memo3, [this] {
        // The first append schedules a zero-delay call; any appends that arrive before it runs
        // return here, so only one scroll happens. Using Memo3 as the context drops the pending
        // call if the list is destroyed.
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
}

// If no button is checked, the name stays empty.
QString TForm1::portName() const {
    // The last checked button wins, as the buttons are tested in order.
    QString name;
    const QRadioButton* radios[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4,
                                    RadioButton5};
    for (const QRadioButton* radio : radios)
        if (radio->isChecked())
            name = radio->text();
    return name;
}

// The port buttons are one stop for the Tab key, at the checked one; the arrow keys move
// between them.
void TForm1::updatePortFocus() {
    for (QRadioButton* radio :
         {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// The save button and the save-as item always share one enabled state, which BitBtn_saveClick
// relies on.
void TForm1::syncControls() {
    BitBtn2->setEnabled(session_->stopEnabled());
    BitBtn_save->setEnabled(session_->saveControlsEnabled());
    N3->setEnabled(session_->saveControlsEnabled());
}

// The position is clamped into the bar's range, so 95 shows as 80 and 30 as 40. An unchanged value
// returns early and costs no repaint.
void TForm1::showBar(int position) {
    const int value = qBound(ProgressBar1->minimum(), position, ProgressBar1->maximum());
    if (value == ProgressBar1->value())
        return;
    // QProgressBar repaints at once on a new value; on the 15 ms tick that costs a full paint of
    // the bar each time. Held updates let the change be painted with the window's next update.
    ProgressBar1->setUpdatesEnabled(false);
    ProgressBar1->setValue(value);
    ProgressBar1->setUpdatesEnabled(true); // schedules the bar's update
}

void TForm1::clearTemperature() {
    Edit1->clear();
    ProgressBar1->reset(); // below the minimum: the bar shows empty
}

// Spontaneous show events come from the window system, for example restoring from minimized. Only
// a show made by the program centres the window or moves focus to the Data button.
void TForm1::showEvent(QShowEvent* event) {
    if (!placed_ && !event->spontaneous()) {
        placed_ = true; // centred on the desktop once; the user may move it afterwards
        if (const QScreen* screen = this->screen()) {
            // The frame geometry includes the window decorations, so the whole frame is centred in
            // the screen's available area.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// The close is accepted or ignored purely on FormCloseQuery's answer.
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

void TForm1::FormCloseQuery(bool& canClose) {
    // Reading stops before the question is asked, so it stays stopped even when the user declines
    // to close.
    BitBtn2Click(); // whatever the Stop button's state
    canClose = prompts_->questionYesNo(QStringLiteral("Підтвердіть закриття"),
                                       QStringLiteral("Ви дійсно хочете закрити програму?"));
}

// The third panel shows the hint of the widget under the pointer. The graph item's check mark is
// cleared when the graph window is found hidden, which also covers a window closed by its own
// close button.
void TForm1::Timer_barTimer() {
    const QDateTime now = clock_->now();
    panels_[0]->setText(QStringLiteral("Час ") + formats_->timeText(now.time()));
    panels_[1]->setText(QStringLiteral("Дата ") + formats_->dateText(now.date()));
    panels_[2]->setText(StatusHint::underPointer());
    if (form6_ && !form6_->isVisible())
        N8->setChecked(false);
}

void TForm1::BitBtn1Click() {
    close();
}
void TForm1::N4Click() {
    close();
}
void TForm1::BitBtn4Click() {
    session_->dataPressed();
}
void TForm1::BitBtn2Click() {
    session_->stopPressed();
}

void TForm1::Timer1Timer() {
    // poll reports what changed in this tick; the bar and the value box are each touched only when
    // their flag is set.
    const vezha::FrameDecoder::Effect effect = cycle_->poll();
    if (effect.barChanged)
        showBar(effect.barPosition);
    if (effect.valueChanged) {
        // The same number comes again with every frame; an unchanged box needs no new layout.
        const QString text = decoder_->valueText();
        if (text != Edit1->text())
            Edit1->setText(text);
    }
}

void TForm1::Timer2Timer() {
    const QString name = portName();
    // reopen yields a failure only when the port could not be opened. The session is told first,
    // then the user sees the message with the failure details.
    if (const auto failure = cycle_->reopen(name)) {
        session_->portFailed();
        prompts_->message(vezha::PortErrorText::message(name),
                          vezha::PortErrorText::details(*failure));
    }
}

void TForm1::Timer3Timer() {
    RecordSample();
}
void TForm1::RecordSample() {
    session_->recordSample();
}
void TForm1::TrackBar1Change() {
    // The label shows whatever text the session returns for the new slider value.
    Label1->setText(session_->setInterval(TrackBar1->value()));
}
// One slot serves all five port buttons; the session learns which port is chosen only later, when
// the port cycle reads portName.
void TForm1::RadioButton1Click() {
    session_->portClicked();
}
void TForm1::BitBtn5Click() {
    session_->openDataFile();
}
void TForm1::N3Click() {
    session_->saveAs();
}

// The button defers to the menu item's enabled state, which syncControls keeps equal to its own.
void TForm1::BitBtn_saveClick() {
    if (N3->isEnabled())
        N3Click();
}

void TForm1::N10Click() {
    session_->clear();
}

// The mark still shows the state before the click, because the triggered handler restored it. An
// unchecked mark shows the window and a checked one hides it, with the mark set to match each
// time.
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

// A missing help program does nothing visible.
void TForm1::N5Click() {
    // The result of the start is ignored, and the path is passed without arguments.
    QProcess::startDetached(helpProgram_, {});
}

// The "about us" item brings up the window given as form5.
void TForm1::N6Click() {
    bringUp(form5_);
}

// The "about the program" item brings up the window given as form4.
void TForm1::N7Click() {
    bringUp(form4_);
}
