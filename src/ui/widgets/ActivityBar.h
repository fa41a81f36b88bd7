#pragma once

#include <QPixmap>
#include <QProgressBar>
#include <QStyle>
#include <map>

// The vertical bar that jumps between a few levels with every byte read, some fifty times a
// second while reading. The style draws a level the same way each time, so each level is drawn
// once and copied from then on, until the bar's size, look or state changes.
class ActivityBar final : public QProgressBar {
    Q_OBJECT
public:
    explicit ActivityBar(QWidget* parent = nullptr);

    // Shows `position` (held within the range) with the window's next update, not at once.
    void showLevel(int position);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void markOpaque();

    struct Look {
        QStyle::State state;
        int minimum = 0;
        int maximum = 0;
        bool textVisible = false;
        bool inverted = false;
        Qt::Orientation orientation = Qt::Horizontal;
        QSize size;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        qreal ratio = 0;
        bool operator==(const Look&) const = default;
    };
    Look look_;
    bool optionStale_ = true;
    QStyle::State state_;
    qint64 palette_ = 0;
    std::map<int, QPixmap> levels_;
};
