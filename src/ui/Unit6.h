#pragma once

#include <QDateTime>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QPrinter;
class QTabWidget;
class ChartNavigator;
class ChartReadout;
class LimitLines;
class ReferenceCurve;
class NoteLines;
class SeriesChart;
class StatisticsLine;

namespace vezha {
struct AlarmLimits;
class Clock;
class GraphSeries;
class Prompts;
class ReferenceOpening;
class SessionNotes;
class TextFormats;
struct FileError;
} // namespace vezha

// The graph window: a passive view of the graph series, with zooming and panning, a readout of
// the point under the pointer, the statistics of the visible range, and exports (CSV, picture,
// printer). Closing it only hides it.
class TForm6 : public QWidget {
    Q_OBJECT
public:
    TForm6(const vezha::GraphSeries& series, const vezha::TextFormats& formats,
           const vezha::Clock& clock, QWidget* parent = nullptr);
    ~TForm6() override;

    // The alarm limits, drawn across the chart as dashed lines.
    void showAlarmLimits(const vezha::AlarmLimits& limits);
    // The span of the rate now, as if chosen in "Швидкість зараз"; one it does not offer is
    // left alone.
    void setRateWindow(std::chrono::seconds window);

    // The notes to draw and to add to through the context menu's "Примітка...": at the moment
    // under the pointer where the menu was asked for.
    void setNotes(vezha::SessionNotes* notes);
    NoteLines* noteLines() const { return noteLines_.get(); }

    // Who answers the export's dialogs and boxes: real ones unless set (tests script them).
    void setPrompts(vezha::Prompts* prompts);
    // The base name of the session recorded or of the file opened (a path without its suffix),
    // proposed for exports and shown on pictures; empty for neither, when the caption stands.
    void setSessionName(const QString& baseName);
    QString proposedName() const;
    // The picture's title: the name, then the date and time of the first and last reading in
    // view.
    QString pictureTitle() const;

    // The commands of the context menu and of the main window's "Графік" menu: each asks for
    // what it needs and reports a failure in a box.
    void exportCsv();  // "Експорт у CSV..."
    void saveImage();  // "Зберегти зображення..."
    void printChart(); // "Друк..."

    // "Порівняти з...": another data file as a reference run behind the readings, its first
    // reading on theirs; "Прибрати порівняння" removes it.
    void compareWith();
    void compareWithFile(const QString& fileName); // without the dialog; read in the background
    void removeComparison();
    vezha::ReferenceOpening& comparison() const { return *comparison_; }
    ReferenceCurve* referenceCurve() const { return referenceCurve_; }

    // The same without the dialogs; false on failure (already reported).
    // Every point in the default view, the visible time range when zoomed.
    bool exportsVisibleRange() const;
    bool exportCsvTo(const QString& fileName);
    bool saveImageTo(const QString& fileName); // PDF for a name ending in .pdf, PNG otherwise
    bool printTo(QPrinter& printer);

    QTabWidget* PageControl_graf = nullptr;
    QWidget* TabSheet_graf = nullptr;
    SeriesChart* Chart1 = nullptr;
    StatisticsLine* Label_stats = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* ExportCsv1 = nullptr;
    QAction* SaveImage1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* ShowAll1 = nullptr;
    QAction* Note1 = nullptr; // "Примітка...": a note at the moment under the pointer
    QMenu* RateWindow1 = nullptr; // "Швидкість зараз": over how long the rate now is worked out

    ChartNavigator* navigator() const { return navigator_; }
    ChartReadout* readout() const { return readout_; }

    static QString csvFilter(bool visibleRangeOnly);
    static QString imageFilter();

protected:
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void hidden(); // closed by its title bar, or hidden from the menu
    void rateWindowChosen(std::chrono::seconds window); // from "Швидкість зараз"

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate();
    void createPopupMenu();
    bool confirmOverwrite(const QString& fileName);
    bool reported(const std::optional<vezha::FileError>& failure); // a box; true when none

    const vezha::GraphSeries& series_;
    const vezha::TextFormats& formats_;
    const vezha::Clock& clock_;
    std::unique_ptr<vezha::Prompts> ownPrompts_;
    vezha::Prompts* prompts_ = nullptr;
    ChartNavigator* navigator_ = nullptr;
    ChartReadout* readout_ = nullptr;
    std::unique_ptr<LimitLines> limitLines_;
    std::unique_ptr<vezha::ReferenceOpening> comparison_;
    ReferenceCurve* referenceCurve_ = nullptr;
    std::unique_ptr<NoteLines> noteLines_;
    vezha::SessionNotes* notes_ = nullptr;
    QDateTime noteMoment_; // under the pointer when the context menu was asked for
    QString sessionName_;
};
