#include "NoteLines.h"

#include "DateTimeNumber.h"
#include "Note.h"
#include "SeriesChart.h"

#include <algorithm>
#include <cmath>

namespace {

const QColor kNoteColour(0, 110, 60);

// One line of text however many the note has, cut short to what a label holds.
QString labelText(const QString& text) {
    QString one = text;
    one.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
    one = one.simplified();
    if (one.size() > NoteLines::labelCharacters)
        one = one.left(NoteLines::labelCharacters - 1) + QChar(0x2026);
    return one;
}

} // namespace

NoteLines::NoteLines(SeriesChart& chart) : chart_(chart) {}

NoteLines::~NoteLines() = default; // the items are the chart's

void NoteLines::clear() {
    for (QCPItemStraightLine* line : lines_)
        chart_.removeItem(line);
    for (QCPItemText* label : labels_)
        chart_.removeItem(label);
    lines_.clear();
    labels_.clear();
    keys_.clear();
    texts_.clear();
}

void NoteLines::show(const std::vector<vezha::Note>& notes) {
    clear();
    QCPLayer* main = chart_.layer(QStringLiteral("main"));
    QFont font = chart_.font();
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(9, font.pixelSize() - 2));
    else
        font.setPointSizeF(std::max(7.0, font.pointSizeF() - 1.5));
    const QPen pen(kNoteColour, 1);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double key = chart_.displayX(vezha::DateTimeNumber::fromDateTime(notes[i].at));
        keys_.push_back(key);
        texts_ << notes[i].text;

        auto* line = new QCPItemStraightLine(&chart_);
        line->setObjectName(QStringLiteral("NoteLine"));
        line->setLayer(main);
        line->setPen(pen);
        line->setSelectable(false);
        line->point1->setCoords(key, 0);
        line->point2->setCoords(key, 1);
        lines_.push_back(line);

        auto* label = new QCPItemText(&chart_);
        label->setObjectName(QStringLiteral("NoteLabel"));
        label->setLayer(main);
        label->setSelectable(false);
        label->setClipToAxisRect(true);
        label->setFont(font);
        label->setColor(kNoteColour);
        label->setBrush(QColor(255, 255, 255, 210));
        label->setPadding(QMargins(3, 1, 3, 1));
        label->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->position->setAxes(chart_.xAxis, chart_.yAxis);
        label->position->setAxisRect(chart_.axisRect());
        label->position->setTypeX(QCPItemPosition::ptPlotCoords);
        label->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        // Three rows in turn, so that the labels of notes close together do not cover each other.
        label->position->setCoords(key, 0.01 + 0.06 * double(i % 3));
        label->setText(labelText(notes[i].text));
        labels_.push_back(label);
    }
    chart_.replot(QCustomPlot::rpQueuedReplot);
}

QString NoteLines::labelOf(int index) const {
    return labels_[std::size_t(index)]->text();
}

QStringList NoteLines::textsNear(double pixelX, double pixels) const {
    std::vector<std::pair<double, int>> near;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (std::abs(chart_.xAxis->coordToPixel(keys_[i]) - pixelX) <= pixels)
            near.emplace_back(keys_[i], int(i));
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList texts;
    for (const auto& [key, index] : near)
        texts << texts_[index];
    return texts;
}
