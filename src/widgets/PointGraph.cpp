#include "PointGraph.h"

#include <algorithm>
#include <cmath>
#include <vector>

void PointGraph::draw(QCPPainter* painter) {
    QCPAxis* keyAxis = mKeyAxis.data();
    QCPAxis* valueAxis = mValueAxis.data();
    if (!keyAxis || !valueAxis || mScatterStyle.isNone() || mDataContainer->isEmpty())
        return;
    const QRect rect = keyAxis->axisRect()->rect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return; // a chart never laid out (its window not shown yet) has nowhere to draw
    const auto begin = mDataContainer->findBegin(keyAxis->range().lower, false);
    const auto end = mDataContainer->findEnd(keyAxis->range().upper, false);
    if (keyAxis->orientation() != Qt::Horizontal || end - begin <= densePerPixel * rect.width()) {
        QCPGraph::draw(painter);
        return;
    }

    // A square of size s at (x, y) covers x - s/2 .. x + s/2; the squares of the points of one
    // column and of neighbouring rows cover one rectangle together.
    const double half = mScatterStyle.size() / 2;
    const int top = rect.top() - 2;
    const int rows = rect.height() + 5;
    std::vector<char> used(std::size_t(rows), 0);
    QVector<QRectF> rects;
    // The rectangles lie on whole pixels, where smoothing their edges would only cost time.
    painter->setPen(Qt::NoPen);
    painter->setBrush(mScatterStyle.brush());
    painter->setAntialiasing(false);

    // The vertical axis is linear: its conversion is a multiplication, done here without a call.
    const bool linear = valueAxis->scaleType() == QCPAxis::stLinear;
    const double y0 = valueAxis->coordToPixel(0);
    const double perUnit = valueAxis->coordToPixel(1) - y0;
    const auto pixelOf = [&](double value) {
        return linear ? y0 + value * perUnit : valueAxis->coordToPixel(value);
    };

    auto it = begin;
    while (it != end) {
        // One pixel column: the points whose x falls in it, found by the key where it ends, so
        // that the axis' conversion runs once a column rather than once a point.
        const double column = std::floor(keyAxis->coordToPixel(it->key));
        const double columnEnd = keyAxis->pixelToCoord(column + 1);
        int low = rows;
        int high = -1;
        do {
            const double y = pixelOf(it->value);
            if (std::isfinite(y)) {
                const int row = int(std::floor(y + 0.5)) - top;
                if (row >= 0 && row < rows) {
                    used[std::size_t(row)] = 1;
                    low = std::min(low, row);
                    high = std::max(high, row);
                }
            }
            ++it;
        } while (it != end && it->key < columnEnd);

        // Squares centred anywhere in the column and on these rows, with their outline.
        const double left = std::floor(column - half);
        const double right = std::ceil(column + 1 + half) + 1;
        for (int row = low; row <= high; ++row) {
            if (!used[std::size_t(row)])
                continue;
            int last = row;
            while (last + 1 <= high && used[std::size_t(last + 1)])
                ++last;
            const double from = std::floor(top + row - 0.5 - half);
            const double to = std::ceil(top + last + 0.5 + half) + 1;
            rects.append(QRectF(left, from, right - left, to - from));
            std::fill(used.begin() + row, used.begin() + last + 1, 0);
            row = last;
        }
    }
    painter->drawRects(rects);
}
