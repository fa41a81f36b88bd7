#pragma once

#include <QStringList>
#include <vector>

class QCPItemStraightLine;
class QCPItemText;
class SeriesChart;

namespace vezha {
struct Note;
}

// The notes on a chart: a thin vertical line at each note's moment, with the start of its text at
// the top of the plot. They belong to the chart, so they follow zooming and panning and come into
// its pictures and prints; the readout names the notes under the pointer in full.
class NoteLines {
public:
    explicit NoteLines(SeriesChart& chart);
    ~NoteLines();
    NoteLines(const NoteLines&) = delete;
    NoteLines& operator=(const NoteLines&) = delete;

    void show(const std::vector<vezha::Note>& notes);
    int count() const { return int(keys_.size()); }
    double keyOf(int index) const { return keys_[std::size_t(index)]; }
    QString labelOf(int index) const; // the text at the top of its line
    // The texts of the notes whose line is within `pixels` across of `pixelX`, in time order.
    QStringList textsNear(double pixelX, double pixels) const;

    static constexpr int labelCharacters = 40; // longer texts are cut short on the chart

private:
    void clear();

    SeriesChart& chart_;
    std::vector<double> keys_; // in the notes' order
    QStringList texts_;
    std::vector<QCPItemStraightLine*> lines_;
    std::vector<QCPItemText*> labels_;
};
