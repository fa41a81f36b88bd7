/*
 * Builds the graph window: a single tab whose only content is a SeriesChart over the series passed
 * in, titled with the current date as formatted by TextFormats from the given clock. The formats
 * and clock are kept as const references, so both must outlive the window. hideEvent reports
 * through the hidden signal only when the window really stops being visible.
 */
#include "Unit6.h"

#include "recording/Clock.h"
#include "recording/TextFormats.h"
#include "widgets/Resources.h"
#include "widgets/SeriesChart.h"

#include <QTabWidget>
#include <QVBoxLayout>

TForm6::TForm6(const vezha::GraphSeries& series, const vezha::TextFormats& formats,
               const vezha::Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), formats_(formats), clock_(clock) {
    setObjectName(QStringLiteral("Form6"));
    // Closing the graph window must not end the program; only the main window does.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowIcon(Resources::icon(QStringLiteral(":/icons/graph-32.png")));
    setFont(Resources::sansFont(11));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    PageControl_graf = new QTabWidget(this);
    PageControl_graf->setObjectName(QStringLiteral("PageControl_graf"));
    TabSheet_graf = new QWidget;
    TabSheet_graf->setObjectName(QStringLiteral("TabSheet_graf"));
    PageControl_graf->addTab(TabSheet_graf, QStringLiteral("Графік"));

    Chart1 = new SeriesChart(series, TabSheet_graf);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    auto* sheetLayout = new QVBoxLayout(TabSheet_graf);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->addWidget(Chart1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl_graf);

    // Size and position are fixed in pixels and are applied before FormCreate sets the title.
    resize(624, 392);
    move(318, 152);
    // FormCreate must come last because it uses PageControl_graf, which has to exist by then.
    FormCreate();
}

void TForm6::FormCreate() {
    // The date is read once, here at construction, so the title stays the same for as long as the
    // window lives.
    setWindowTitle(formats_.dateText(clock_.now().date()));
    PageControl_graf->setCurrentIndex(0);
}

void TForm6::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!isVisible()) // not when it is only minimised
        emit hidden();
}
