#pragma once

#include <QStringList>
#include <vector>

class SeriesChart;

namespace vezha {
struct Note;
}

// The notes on a chart: a thin vertical line at each note's moment, with the start of its text at
// the top of the plot. They are drawn on the chart, so they follow zooming and panning and come
// into its pictures and prints; the readout names the notes under the pointer in full. Drawn in
// one pass, only those in view, and a label only where it does not cover another: a thousand
// notes cost a redraw little more than the lines themselves.
class NoteLines {
public:
    explicit NoteLines(SeriesChart& chart);
    ~NoteLines();
    NoteLines(const NoteLines&) = delete;
    NoteLines& operator=(const NoteLines&) = delete;

    void show(const std::vector<vezha::Note>& notes);
    int count() const;
    double keyOf(int index) const;    // in the notes' order
    QString labelOf(int index) const; // the text at the top of its line
    // The texts of the notes whose line is within `pixels` across of `pixelX`, in time order.
    QStringList textsNear(double pixelX, double pixels) const;

    static constexpr int labelCharacters = 40; // longer texts are cut short on the chart

    class Marks; // the chart's layerable that draws them

private:
    SeriesChart& chart_;
    Marks* marks_ = nullptr; // the chart's
};
