/*
 * Keeps the chart's notes as marks with their key, full text, one-line label and label width
 * worked out in advance, and draws them through a layerable on the chart's main layer. show()
 * rebuilds the marks and an index of them sorted by time, then queues a replot. draw() uses that
 * index to binary-search the notes in the visible key range, draws each one's line, and puts its
 * label in the first of three rows whose previous label ends left of it. textsNear() gives the
 * readout the full texts found at a pixel column.
 */
#include "NoteLines.h"

#include "DateTimeNumber.h"
#include "Note.h"
#include "SeriesChart.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

const QColor kNoteColour(0, 110, 60);
constexpr int kRows = 3; // labels of notes close together take the next row down
// Pixels of background left of a label's text; the box is this much wider on the right too.
constexpr double kPadding = 3;

// One line of text however many the note has, cut short to what a label holds.
QString labelText(const QString& text) {
    QString one = text;
    // Line breaks and tabs become spaces and runs of whitespace become one space, so the label
    // stays on one row. Past labelCharacters (40), it keeps 39 characters plus an ellipsis, so a
    // cut label is exactly 40 long.
    one.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
    one = one.simplified();
    if (one.size() > NoteLines::labelCharacters)
        one = one.left(NoteLines::labelCharacters - 1) + QChar(0x2026);
    return one;
}

} // namespace

class NoteLines::Marks final : public QCPLayerable {
public:
    explicit Marks(SeriesChart& chart)
        : QCPLayerable(&chart, QStringLiteral("main")), chart_(chart) {
        setObjectName(QStringLiteral("NoteLines"));
    }

    struct Mark {
        double key = 0;
        QString text;
        QString label;
        double labelWidth = 0;
    };
    std::vector<Mark> marks; // in the notes' order
    std::vector<int> byKey;  // indices of `marks` in time order
    QFont font;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override {
        // Unsmoothed unless the chart forces smoothing for items.
        applyAntialiasingHint(painter, false, QCP::aeItems);
    }
    // Clipped to the plot area, so lines and labels never spill onto the axes.
    QRect clipRect() const override { return chart_.axisRect()->rect(); }

    void draw(QCPPainter* painter) override {
        const QCPAxis* x = chart_.xAxis;
        const QRect plot = chart_.axisRect()->rect();
        const QCPRange range = x->range();
        const auto keyAt = [this](int i) { return marks[std::size_t(i)].key; };
        // byKey orders the marks by key, so two binary searches give the run in view, with keys
        // from range.lower through range.upper inclusive.
        const auto first = std::lower_bound(byKey.begin(), byKey.end(), range.lower,
                                            [&](int i, double k) { return keyAt(i) < k; });
        const auto last = std::upper_bound(first, byKey.end(), range.upper,
                                           [&](double k, int i) { return k < keyAt(i); });
        painter->setFont(font);
        const QFontMetricsF metrics(font);
        const double rowHeight = metrics.height() + 2;
        double rowEnds[kRows];
        // Each entry is the right end of the row's last label; starting at the lowest double
        // leaves every row free for the first label.
        std::fill(std::begin(rowEnds), std::end(rowEnds), -std::numeric_limits<double>::max());
        const QPen pen(kNoteColour, 1);
        for (auto it = first; it != last; ++it) {
            const Mark& mark = marks[std::size_t(*it)];
            const double px = x->coordToPixel(mark.key);
            painter->setPen(pen);
            painter->drawLine(QLineF(px, plot.top(), px, plot.bottom()));
            // Takes the first row whose last label ends left of this line. With labels 50 pixels
            // wide, notes at 100, 105 and 110 pixels take rows 0, 1 and 2, and a note at 115 gets
            // only its line.
            const auto row = std::find_if(std::begin(rowEnds), std::end(rowEnds),
                                          [px](double end) { return end < px; });
            if (row == std::end(rowEnds))
                continue; // every row is taken here: the line alone, the readout tells the text
            const QRectF box(px + 1, plot.top() + 2 + rowHeight * double(row - rowEnds),
                             mark.labelWidth + 2 * kPadding, rowHeight);
            *row = box.right() + 2;
            painter->setPen(Qt::NoPen);
            // A mostly opaque white box under the text keeps the graph behind it faint but still
            // visible.
            painter->setBrush(QColor(255, 255, 255, 210));
            painter->drawRect(box);
            painter->setPen(pen);
            painter->drawText(box.adjusted(kPadding, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              mark.label);
        }
    }

private:
    SeriesChart& chart_;
};

NoteLines::NoteLines(SeriesChart& chart) : chart_(chart), marks_(new Marks(chart)) {}

NoteLines::~NoteLines() = default; // the marks are the chart's

void NoteLines::show(const std::vector<vezha::Note>& notes) {
    // The notes' font is the chart's made smaller: 2 pixels less for a pixel-sized font, but at
    // least 9, or else 1.5 points less, but at least 7. A 10-point font gives 8.5.
    QFont font = chart_.font();
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(9, font.pixelSize() - 2));
    else
        font.setPointSizeF(std::max(7.0, font.pointSizeF() - 1.5));
    const QFontMetricsF metrics(font);
    marks_->font = font;
    marks_->marks.clear();
    for (const vezha::Note& note : notes) {
        Marks::Mark mark;
        // Keys are in the chart's display coordinates, the same ones draw() compares with the axis
        // range and passes to coordToPixel.
        mark.key = chart_.displayX(vezha::DateTimeNumber::fromDateTime(note.at));
        mark.text = note.text;
        mark.label = labelText(note.text);
        // Measured once here, so draw() places labels without measuring any text.
        mark.labelWidth = metrics.horizontalAdvance(mark.label);
        marks_->marks.push_back(std::move(mark));
    }
    // byKey becomes 0 to n-1 sorted by key; the stable sort keeps notes made at the same moment in
    // their given order.
    marks_->byKey.resize(marks_->marks.size());
    std::iota(marks_->byKey.begin(), marks_->byKey.end(), 0);
    std::stable_sort(marks_->byKey.begin(), marks_->byKey.end(), [this](int a, int b) {
        return marks_->marks[std::size_t(a)].key < marks_->marks[std::size_t(b)].key;
    });
    chart_.replot(QCustomPlot::rpQueuedReplot);
}

int NoteLines::count() const {
    return int(marks_->marks.size());
}

// index must be from 0 to count() - 1; it is not checked.
double NoteLines::keyOf(int index) const {
    return marks_->marks[std::size_t(index)].key;
}

QString NoteLines::labelOf(int index) const {
    return marks_->marks[std::size_t(index)].label;
}

// Goes through every note, not only those in view, in key order so the texts come out in time
// order. The distance is in pixels at the current zoom.
QStringList NoteLines::textsNear(double pixelX, double pixels) const {
    QStringList texts;
    for (const int i : marks_->byKey) {
        const auto& mark = marks_->marks[std::size_t(i)];
        if (std::abs(chart_.xAxis->coordToPixel(mark.key) - pixelX) <= pixels)
            texts << mark.text;
    }
    return texts;
}
