/*
 * Builds and drives the graph window over a shared graph series: a tab holding the chart with a
 * statistics line under it, helpers for navigation, the pointer readout, limit lines, note lines
 * and a reference curve, and a context menu. The series, formats and clock are held by reference,
 * so whoever owns them must keep them alive as long as the window. Menu commands ask through
 * prompts_ for a file name, confirm overwriting and report failure, then hand off to the
 * dialog-free ...To methods. Opening the context menu records the moment under the pointer, which
 * the note command later uses.
 */
#include "Unit6.h"

#include "ChartNavigator.h"
#include "ChartOutput.h"
#include "ChartPicture.h"
#include "ChartReadout.h"
#include "Clock.h"
#include "CsvExport.h"
#include "DateTimeNumber.h"
#include "FileError.h"
#include "GraphSeries.h"
#include "LimitLines.h"
#include "NoteLines.h"
#include "Prompts.h"
#include "ReferenceCurve.h"
#include "ReferenceOpening.h"
#include "Resources.h"
#include "SeriesChart.h"
#include "SessionNotes.h"
#include "StatisticsLine.h"
#include "TextFormats.h"
#include "WidgetPrompts.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The name with `suffix` added when it has none of the accepted ones.
QString withSuffix(const QString& name, const QStringList& accepted, const QString& suffix) {
    // The comparison ignores case: "run.CSV" stays as it is, while "run.txt" becomes "run.txt.csv"
    // and "run" becomes "run.csv".
    const QString own = QFileInfo(name).suffix().toLower();
    return accepted.contains(own) ? name : name + QLatin1Char('.') + suffix;
}

} // namespace

TForm6::TForm6(const vezha::GraphSeries& series, const vezha::TextFormats& formats,
               const vezha::Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), series_(series), formats_(formats), clock_(clock) {
    setObjectName(QStringLiteral("Form6"));
    // Closing the graph window must not end the program; only the main window does.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowIcon(Resources::icon(QStringLiteral(":/icons/graph-32.png")));
    setFont(Resources::sansFont(11));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // The window's own prompts are the fallback. setPrompts can redirect prompts_, while
    // ownPrompts_ keeps the fallback alive.
    ownPrompts_ = std::make_unique<WidgetPrompts>(this);
    prompts_ = ownPrompts_.get();

    PageControl_graf = new QTabWidget(this);
    PageControl_graf->setObjectName(QStringLiteral("PageControl_graf"));
    TabSheet_graf = new QWidget;
    TabSheet_graf->setObjectName(QStringLiteral("TabSheet_graf"));
    PageControl_graf->addTab(TabSheet_graf, QStringLiteral("Графік"));

    Chart1 = new SeriesChart(series, TabSheet_graf);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    navigator_ = new ChartNavigator(Chart1);
    readout_ = new ChartReadout(Chart1, series, formats);
    limitLines_ = std::make_unique<LimitLines>(*Chart1);
    noteLines_ = std::make_unique<NoteLines>(*Chart1);
    // The readout asks for note texts within ChartReadout::nearPixels of the pointer. The lambda
    // uses noteLines_, so that object must be created first.
    readout_->setAnnotation(
        [this](double pixelX) { return noteLines_->textsNear(pixelX, ChartReadout::nearPixels); });
    Label_stats = new StatisticsLine(Chart1, series, formats, TabSheet_graf);
    Label_stats->setObjectName(QStringLiteral("Label_stats"));
    Label_stats->setFont(Resources::sansFont(10));
    referenceCurve_ = new ReferenceCurve(Chart1, series);
    // One reference curve is shared by the readout and the statistics line, so both always show
    // the same comparison run.
    readout_->setReference(referenceCurve_);
    Label_stats->setReference(referenceCurve_);
    comparison_ = std::make_unique<vezha::ReferenceOpening>(formats, *prompts_);
    // comparison_ takes *prompts_ as it is now, which is the window's own prompts until setPrompts
    // passes new ones on. Each change replaces the curve with the result of run().
    connect(comparison_.get(), &vezha::ReferenceOpening::changed, this,
            [this] { referenceCurve_->set(comparison_->run()); });
    auto* sheetLayout = new QVBoxLayout(TabSheet_graf);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);
    // With stretch 1 the chart takes all spare height, and the statistics line keeps only its own
    // height.
    sheetLayout->addWidget(Chart1, 1);
    sheetLayout->addWidget(Label_stats);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl_graf);

    // The menu checks the rate item that matches Label_stats's current window, so the menu must be
    // built after Label_stats.
    createPopupMenu();
    connect(navigator_, &ChartNavigator::contextMenuRequested, this, [this](const QPoint& at) {
        // The global click point is mapped into chart pixels and then to a time-axis value, which
        // is stored as a date-time for a later note.
        const double x = Chart1->xAxis->pixelToCoord(Chart1->mapFromGlobal(at).x());
        noteMoment_ = vezha::DateTimeNumber::toDateTime(x);
        // Without readings the time axis names no moment of the session.
        Note1->setEnabled(notes_ && notes_->canNote() && !series_.isEmpty());
        PopupMenu1->popup(at);
    });

    resize(624, 392);
    move(318, 152);
    // FormCreate needs clock_ and formats_, which are bound in the initialiser list, and
    // PageControl_graf, which is created above.
    FormCreate();
}

TForm6::~TForm6() = default;

void TForm6::FormCreate() {
    setWindowTitle(formats_.dateText(clock_.now().date()));
    PageControl_graf->setCurrentIndex(0);
}

void TForm6::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!isVisible()) // not when it is only minimised
        emit hidden();
}

void TForm6::createPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char* name, const QString& text) {
        QAction* action = PopupMenu1->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    ExportCsv1 = item("ExportCsv1", QStringLiteral("Експорт у CSV..."));
    SaveImage1 = item("SaveImage1", QStringLiteral("Зберегти зображення..."));
    Print1 = item("Print1", QStringLiteral("Друк..."));
    PopupMenu1->addSeparator();
    Note1 = item("Note1", QStringLiteral("Примітка..."));
    Note1->setEnabled(false); // until there are notes to add to
    PopupMenu1->addSeparator();
    ShowAll1 = item("ShowAll1", QStringLiteral("Показати все"));
    ShowAll1->setShortcut(
        QKeySequence(Qt::Key_Home)); // shown in the menu; the key is handled below
    // Limiting the shortcut to the menu keeps Home from also firing as a window-wide shortcut, so
    // keyPressEvent handles the key alone.
    ShowAll1->setShortcutContext(Qt::WidgetShortcut);
    PopupMenu1->addSeparator();
    RateWindow1 = PopupMenu1->addMenu(QStringLiteral("Швидкість зараз"));
    RateWindow1->setObjectName(QStringLiteral("RateWindow1"));
    auto* windows = new QActionGroup(RateWindow1);
    using namespace std::chrono_literals;
    for (const auto& [span, text] :
         {std::pair{10s, "за 10 с"}, std::pair{30s, "за 30 с"}, std::pair{60s, "за 1 хв"},
          std::pair{120s, "за 2 хв"}, std::pair{300s, "за 5 хв"}, std::pair{600s, "за 10 хв"}}) {
        QAction* action = RateWindow1->addAction(QString::fromUtf8(text));
        // The name carries the span in seconds, so 30s gives "RateWindow30s". setRateWindow finds
        // items by this name.
        action->setObjectName(QStringLiteral("RateWindow%1s").arg(span.count()));
        action->setCheckable(true);
        action->setChecked(span == Label_stats->rateWindow());
        // A QActionGroup is exclusive by default, so checking one span unchecks the others.
        windows->addAction(action);
        // The span is copied into its own capture because, before C++20, a structured binding
        // cannot be captured directly.
        connect(action, &QAction::triggered, this, [this, span = span] {
            Label_stats->setRateWindow(span);
            // Only a choice made in the menu emits. setRateWindow does not emit, so a window set
            // from outside is not echoed back.
            emit rateWindowChosen(span);
        });
    }

    connect(ExportCsv1, &QAction::triggered, this, &TForm6::exportCsv);
    connect(SaveImage1, &QAction::triggered, this, &TForm6::saveImage);
    connect(Print1, &QAction::triggered, this, &TForm6::printChart);
    connect(ShowAll1, &QAction::triggered, Chart1, &SeriesChart::showDefaultView);
}

void TForm6::setRateWindow(std::chrono::seconds window) {
    const auto name = QStringLiteral("RateWindow%1s").arg(window.count());
    // A span the menu does not offer matches no name, so nothing changes: 45 s looks for
    // "RateWindow45s", and no item has that name.
    for (QAction* action : RateWindow1->actions()) {
        if (action->objectName() == name) {
            action->setChecked(true);
            Label_stats->setRateWindow(window);
        }
    }
}

void TForm6::showAlarmLimits(const vezha::AlarmLimits& limits) {
    limitLines_->show(limits);
}

// notes must not be null, because it is dereferenced below. The note lines are redrawn at once
// through sync and again on every change.
void TForm6::setNotes(vezha::SessionNotes* notes) {
    notes_ = notes;
    const auto sync = [this] { noteLines_->show(notes_->notes()); };
    connect(notes_, &vezha::SessionNotes::changed, this, sync);
    connect(notes_, &vezha::SessionNotes::availabilityChanged, this,
            [this] { Note1->setEnabled(notes_->canNote()); });
    connect(Note1, &QAction::triggered, this, [this] {
        // noteMoment_ stays invalid until the context menu has been opened at least once, so a
        // note is never placed at a null moment.
        if (noteMoment_.isValid())
            notes_->noteAt(noteMoment_, prompts_);
    });
    Note1->setEnabled(notes_->canNote());
    sync();
}

void TForm6::setPrompts(vezha::Prompts* prompts) {
    // Passing null restores the window's own prompts, and comparison_ is repointed so its dialogs
    // follow the same prompts.
    prompts_ = prompts ? prompts : ownPrompts_.get();
    comparison_->setPrompts(*prompts_);
}

void TForm6::compareWith() {
    comparison_->choose();
}

void TForm6::compareWithFile(const QString& fileName) {
    comparison_->open(fileName);
}

void TForm6::removeComparison() {
    comparison_->remove();
}

void TForm6::setSessionName(const QString& baseName) {
    sessionName_ = baseName;
}

QString TForm6::proposedName() const {
    // An unnamed session proposes the caption, which is today's date as text.
    return sessionName_.isEmpty() ? windowTitle() : sessionName_;
}

QString TForm6::pictureTitle() const {
    // Only the file name, without its directory, goes into the title, whereas proposedName keeps
    // the full path.
    const QString name =
        sessionName_.isEmpty() ? windowTitle() : QFileInfo(sessionName_).fileName();
    // Of every reading in view, 65535 too: the picture spans them all.
    const QCPRange view = Chart1->visibleXRange();
    // last is one past the end: with readings 3 to 7 in view, first is 3 and last is 8, so the
    // title spans x(3) to x(7).
    const vezha::GraphSeries::IndexRange range = series_.indexRange(view.lower, view.upper);
    if (range.empty())
        return name;
    const auto moment = [this](double x) {
        const QDateTime at = vezha::DateTimeNumber::toDateTime(x);
        return formats_.dateText(at.date()) + QLatin1Char(' ') + formats_.timeText(at.time());
    };
    return QStringLiteral("%1, %2 – %3")
        .arg(name, moment(series_.x(range.first)), moment(series_.x(range.last - 1)));
}

void TForm6::keyPressEvent(QKeyEvent* event) {
    // Home is handled here rather than through ShowAll1's shortcut, which works only inside the
    // menu.
    if (event->key() == Qt::Key_Home) {
        Chart1->showDefaultView();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString TForm6::csvFilter(bool visibleRangeOnly) {
    return vezha::CsvExport::filter(visibleRangeOnly);
}

QString TForm6::imageFilter() {
    return QStringLiteral("Зображення PNG (*.png);;Документ PDF (*.pdf)");
}

bool TForm6::exportsVisibleRange() const {
    // In the default view this is false and every point is exported. Once the user zooms or pans,
    // only the visible time range is exported.
    return !Chart1->isDefaultView();
}

bool TForm6::confirmOverwrite(const QString& fileName) {
    // The question is asked only when the file already exists, thanks to the short-circuit.
    return !QFileInfo::exists(fileName) ||
           prompts_->warningYesNo(vezha::Prompts::overwriteQuestion());
}

void TForm6::exportCsv() {
    const bool visible = exportsVisibleRange();
    const auto name = prompts_->saveFileName(proposedName(), csvFilter(visible));
    // A cancelled dialog gives either no value or an empty name, and both stop the export.
    if (!name || name->isEmpty())
        return;
    const QString file = withSuffix(*name, {QStringLiteral("csv")}, QStringLiteral("csv"));
    if (confirmOverwrite(file))
        exportCsvTo(file);
}

bool TForm6::exportCsvTo(const QString& fileName) {
    const QCPRange range = Chart1->visibleXRange();
    return reported(vezha::CsvExport::writePoints(fileName, series_, range.lower, range.upper));
}

bool TForm6::reported(const std::optional<vezha::FileError>& failure) {
    if (failure)
        prompts_->error(failure->headline(), failure->reason);
    return !failure;
}

void TForm6::saveImage() {
    const auto name = prompts_->saveFileName(proposedName(), imageFilter());
    if (!name || name->isEmpty())
        return;
    const QString file =
        withSuffix(*name, {QStringLiteral("png"), QStringLiteral("pdf")}, QStringLiteral("png"));
    if (confirmOverwrite(file))
        saveImageTo(file);
}

bool TForm6::saveImageTo(const QString& fileName) {
    // The statistics are refreshed first so that the saved picture carries the current figures.
    Label_stats->refresh();
    return reported(ChartOutput::saveImage(*Chart1, fileName, pictureTitle(), Label_stats->text()));
}

void TForm6::printChart() {
    QPrinter printer(QPrinter::HighResolution);
    ChartPicture::setUpPrinter(printer);
    printer.setDocName(proposedName());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Друк графіка"));
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

bool TForm6::printTo(QPrinter& printer) {
    Label_stats->refresh();
    // print reports only success, with no reason, so a failure gets a generic message box.
    if (ChartOutput::print(*Chart1, printer, pictureTitle(), Label_stats->text()))
        return true;
    prompts_->error(QStringLiteral("Не вдалося надрукувати графік"));
    return false;
}
