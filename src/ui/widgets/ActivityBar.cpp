#include "ActivityBar.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyleOptionProgressBar>

#include <cmath>
#include <cstring>
#include <utility>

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
        option_.reset();
    const bool handled = QProgressBar::event(event);
    // A style may take the mark away as it polishes a progress bar (Fusion does), at the first
    // show and at every change of style.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        markOpaque();
    return handled;
}

void ActivityBar::setValue(int value) {
    settle();
    QProgressBar::setValue(value);
}

void ActivityBar::reset() {
    settle();
    QProgressBar::reset();
}

int ActivityBar::value() const {
    return pending_ ? qBound(minimum(), *pending_, maximum()) : QProgressBar::value();
}

// The widget's own switch, not setUpdatesEnabled(): switched back on, that also asks for a later
// repaint of the whole bar, one more pass of the event loop and of the window's repaint, though
// the bar repaints itself where its picture changes.
void ActivityBar::settle() {
    if (!pending_)
        return;
    const int level = value();
    pending_.reset();
    if (level == QProgressBar::value())
        return;
    const bool held = testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled, true); // the progress bar would repaint all of itself
    QProgressBar::setValue(level);
    setAttribute(Qt::WA_UpdatesDisabled, held);
}

// Also a level painted meanwhile only in part (the bar uncovered or grabbed takes the position as
// it paints): the whole picture follows.
void ActivityBar::showPending() {
    settle();
    if (shown_ == QProgressBar::value())
        return;
    if (!isVisible()) {
        shown_.reset();
        return;
    }
    const QRect area = changedArea();
    painted_ = false;
    ownPaint_ = true;
    if (!area.isEmpty())
        repaint(area);
    ownPaint_ = false;
    if (area.isEmpty() || painted_)
        shown_ = value();
    else
        shown_.reset();
}

// Where the picture of the level shown and that of the new one differ: a new level paints those
// rows alone (for the pyrometer's usual bytes, a third to four fifths of the bar). The whole bar
// unless both pictures are drawn already and the look is the same.
QRect ActivityBar::changedArea() {
    if (!shown_ || lookNow() != look_)
        return rect();
    const auto from = levels_.find(*shown_);
    const auto to = levels_.find(value());
    if (from == levels_.end() || to == levels_.end())
        return rect();
    const auto key = std::make_pair(*shown_, value());
    if (const auto known = changes_.find(key); known != changes_.end())
        return known->second;
    const QImage a = from->second.toImage();
    const QImage b = to->second.toImage();
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < a.height() && y < b.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.bytesPerLine())) != 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    const qreal ratio = look_.ratio;
    QRect area;
    if (a.size() != b.size() || a.format() != b.format())
        area = rect();
    else if (top >= 0)
        area = QRect(QPoint(0, int(std::floor(top / ratio))),
                     QPoint(width() - 1, int(std::ceil((bottom + 1) / ratio)) - 1));
    changes_[key] = area;
    return area;
}

ActivityBar::Look ActivityBar::lookOf(const QStyleOptionProgressBar& option) const {
    return Look{option.state,   option.minimum,
                option.maximum, option.textVisible,
                size(),         option.palette.cacheKey(),
                style(),        devicePixelRatioF()};
}

ActivityBar::Look ActivityBar::lookNow() const {
    return lookOf(currentOption());
}

const QStyleOptionProgressBar& ActivityBar::currentOption() const {
    const bool horizontal = orientation() == Qt::Horizontal;
    if (!option_ || option_->rect != rect() || option_->minimum != minimum() ||
        option_->maximum != maximum() || option_->textVisible != isTextVisible() ||
        option_->invertedAppearance != invertedAppearance() ||
        option_->bottomToTop != (textDirection() == QProgressBar::BottomToTop) ||
        option_->textAlignment != alignment() ||
        option_->state.testFlag(QStyle::State_Horizontal) != horizontal) {
        option_.emplace();
        QProgressBar::initStyleOption(&*option_);
    }
    return *option_;
}

void ActivityBar::initStyleOption(QStyleOptionProgressBar* option) const {
    *option = currentOption();
    option->progress = value();
    if (option->textVisible)
        option->text = text();
}

void ActivityBar::paintEvent(QPaintEvent* event) {
    settle(); // painted for another reason (grabbed, uncovered) with a position not yet given
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const Look look = lookOf(option);
    const qreal ratio = look.ratio;
    if (look != look_) {
        levels_.clear();
        changes_.clear();
        look_ = look;
    }
    // Painted for any other reason (shown, uncovered, grabbed), what the bar shows is no longer
    // known to be one level's picture: the next level paints all of it.
    if (!ownPaint_)
        shown_.reset();
    QPixmap& level = levels_[value()];
    if (level.isNull()) {
        level = QPixmap(size() * ratio);
        level.setDevicePixelRatio(ratio);
        QPainter painter(&level);
        painter.fillRect(rect(), option.palette.brush(QPalette::Window));
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
    }
    const QRect area = event->rect();
    QPainter(this).drawPixmap(area, level,
                              QRectF(area.topLeft() * ratio, area.size() * ratio).toRect());
    painted_ = true;
}
