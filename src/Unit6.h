#pragma once

#include <QWidget>

class QTabWidget;
class SeriesChart;

namespace vezha {
class Clock;
class GraphSeries;
class TextFormats;
} // namespace vezha

// The graph window: a passive view of the graph series. Closing it only hides it.
class TForm6 : public QWidget {
    Q_OBJECT
public:
    TForm6(const vezha::GraphSeries& series, const vezha::TextFormats& formats,
           const vezha::Clock& clock, QWidget* parent = nullptr);

    QTabWidget* PageControl_graf = nullptr;
    QWidget* TabSheet_graf = nullptr;
    SeriesChart* Chart1 = nullptr;

signals:
    void hidden(); // closed by its title bar, or hidden from the menu

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate();

    const vezha::TextFormats& formats_;
    const vezha::Clock& clock_;
};
