#include "ActivityBar.h"

#include <QPainter>
#include <QStyleOptionProgressBar>

ActivityBar::ActivityBar(QWidget* parent) : QProgressBar(parent) {
    // Each level carries the window colour its parent fills with, so nothing beneath the bar
    // needs painting again.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const qreal ratio = devicePixelRatioF();
    const Look look{option.state,   option.minimum,
                    option.maximum, option.textVisible,
                    size(),         option.palette.cacheKey(),
                    style(),        ratio};
    if (look != look_) {
        levels_.clear();
        look_ = look;
    }
    QPixmap& level = levels_[value()];
    if (level.isNull()) {
        level = QPixmap(size() * ratio);
        level.setDevicePixelRatio(ratio);
        QPainter painter(&level);
        painter.fillRect(rect(), option.palette.brush(QPalette::Window));
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
    }
    QPainter(this).drawPixmap(0, 0, level);
}
