#include "ActivityBar.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionProgressBar>

ActivityBar::ActivityBar(QWidget* parent) : QProgressBar(parent) {
    markOpaque();
}

// Each level carries the window colour its parent fills with, so nothing beneath the bar needs
// painting again: without the mark, every new level also fills the bar's area of the window
// behind it.
void ActivityBar::markOpaque() {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool ActivityBar::event(QEvent* event) {
    if (event->type() != QEvent::Paint)
        optionStale_ = true;
    const bool handled = QProgressBar::event(event);
    // A style may take the mark away as it polishes a progress bar (Fusion does), at the first
    // show and at every change of style.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        markOpaque();
    return handled;
}

void ActivityBar::showLevel(int position) {
    const int level = qBound(minimum(), position, maximum());
    if (level == value())
        return;
    // QProgressBar repaints at once on a new value; on the 15 ms tick that costs a full paint of
    // the bar each time. Held updates let the change be painted with the window's next update.
    setUpdatesEnabled(false);
    setValue(level);
    setUpdatesEnabled(true); // schedules the bar's update
}

void ActivityBar::paintEvent(QPaintEvent*) {
    // The state and palette come from the style option, whose making costs more than copying a
    // level; they change only with an event to the bar (focus, hover, activation, a new palette
    // or style), so they are read again only after one.
    if (optionStale_) {
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        state_ = option.state;
        palette_ = option.palette.cacheKey();
        optionStale_ = false;
    }
    const qreal ratio = devicePixelRatioF();
    const Look look{state_,        minimum(), maximum(), isTextVisible(), invertedAppearance(),
                    orientation(), size(),    palette_,  style(),         ratio};
    if (look != look_) {
        levels_.clear();
        look_ = look;
    }
    QPixmap& level = levels_[value()];
    if (level.isNull()) {
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        level = QPixmap(size() * ratio);
        level.setDevicePixelRatio(ratio);
        QPainter painter(&level);
        painter.fillRect(rect(), option.palette.brush(QPalette::Window));
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
    }
    QPainter(this).drawPixmap(0, 0, level);
}
