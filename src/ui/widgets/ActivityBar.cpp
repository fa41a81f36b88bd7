#include "ActivityBar.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionProgressBar>

ActivityBar::ActivityBar(QWidget* parent) : QProgressBar(parent) {
    markOpaque();
    lastHeld_.setSingleShot(true);
    lastHeld_.setInterval(2 * paintPace);
    connect(&lastHeld_, &QTimer::timeout, this, [this] {
        if (paintsHeld())
            showHeld();
    });
}

// Each level carries the window colour its parent fills with, so nothing beneath the bar needs
// painting again: without the mark, every new level also fills the bar's area of the window
// behind it.
void ActivityBar::markOpaque() {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool ActivityBar::event(QEvent* event) {
    if (event->type() != QEvent::Paint)
        option_.reset();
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
    // The position follows every byte; the picture at most once a pace, painted within the tick
    // that read the byte (a timer of its own would wake the program once more each time). The
    // levels that come less than a pace after a paint are held; once bytes stop, the last of them
    // is painted by lastHeld_. Painting each of some fifty levels a second cost the window more
    // than all the rest of its reading.
    if (sincePaint_.isValid() && !sincePaint_.hasExpired(paintPace.count())) {
        holdPaints(true); // the progress bar would repaint at once
        if (!lastHeld_.isActive())
            lastHeld_.start();
        setValue(level);
        return;
    }
    holdPaints(false);
    painted_ = false;
    setValue(level);
    // The progress bar repaints at once itself when it judges the change visible, not for a step
    // smaller than a chunk.
    if (!painted_)
        repaint();
    sincePaint_.start();
    lastHeld_.start();
}

// The widget's own switch, not setUpdatesEnabled(): switched back on, that also asks for a later
// repaint of the whole bar, one more pass of the event loop and of the window's repaint for every
// level shown, though the bar repaints itself at once.
void ActivityBar::holdPaints(bool hold) {
    setAttribute(Qt::WA_UpdatesDisabled, hold);
}

bool ActivityBar::paintsHeld() const {
    return testAttribute(Qt::WA_UpdatesDisabled);
}

void ActivityBar::showHeld() {
    holdPaints(false);
    repaint();
    sincePaint_.start();
}

void ActivityBar::initStyleOption(QStyleOptionProgressBar* option) const {
    const bool horizontal = orientation() == Qt::Horizontal;
    if (!option_ || option_->rect != rect() || option_->minimum != minimum() ||
        option_->maximum != maximum() || option_->textVisible != isTextVisible() ||
        option_->invertedAppearance != invertedAppearance() ||
        option_->bottomToTop != (textDirection() == QProgressBar::BottomToTop) ||
        option_->textAlignment != alignment() ||
        option_->state.testFlag(QStyle::State_Horizontal) != horizontal) {
        QProgressBar::initStyleOption(option);
        option_ = *option;
        return;
    }
    *option = *option_;
    option->progress = value();
    if (option->textVisible)
        option->text = text();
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
    painted_ = true;
}
