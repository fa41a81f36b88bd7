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
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QStyle::State state;
        int minimum = 0;
        int maximum = 0;
        bool textVisible = false;
        QSize size;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        qreal ratio = 0;
        bool operator==(const Look&) const = default;
    };
    Look look_;
    std::map<int, QPixmap> levels_;
};
