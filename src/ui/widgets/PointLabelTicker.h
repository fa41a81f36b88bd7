#pragma once

#include <qcustomplot.h>

namespace vezha {
class GraphSeries;
}
class SeriesChart;

// Ticks of the horizontal axis at the points themselves, showing their labels instead of
// numbers. Labels are thinned so that they never overlap: after each placed label the next one is
// looked up by binary search past the space it needs, so the cost depends on the axis width, not
// on the number of points.
class PointLabelTicker final : public QCPAxisTicker {
public:
    PointLabelTicker(const SeriesChart& chart, const vezha::GraphSeries& series,
                     const QCPAxis* axis);

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks,
                  QVector<QString>* tickLabels) override;

    int widthUsed() const { return widthUsed_; } // axis width the last labels were laid out for

    static constexpr int gap = 12; // pixels between neighbouring labels

private:
    const SeriesChart& chart_;
    const vezha::GraphSeries& series_;
    const QCPAxis* axis_;
    int widthUsed_ = -1;
};
