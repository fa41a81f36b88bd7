#include "StatusPanelWidth.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

// Few shapes come and go (a time with or without AM/PM, a date a day): a handful is kept.
constexpr qsizetype kShapesKept = 32;

} // namespace

QString StatusPanelWidth::shapeOf(const QString& text) const {
    QString shape = text;
    for (QChar& c : shape)
        if (c.isDigit())
            c = widest_;
    return shape;
}

int StatusPanelWidth::of(const QLabel& panel, int least) {
    if (!font_ || panel.font() != *font_) {
        font_ = panel.font();
        shapes_.clear();
        const QFontMetrics metrics(*font_);
        widest_ = u'0';
        for (char16_t digit = u'1'; digit <= u'9'; ++digit)
            if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest_))
                widest_ = QChar(digit);
    }
    const QString text = panel.text();
    const QString shape = shapeOf(text);
    if (const auto found = shapes_.constFind(shape); found != shapes_.constEnd())
        return *found + kSpare <= least ? least : std::max(least, panel.sizeHint().width());
    if (shapes_.size() >= kShapesKept)
        shapes_.clear();
    // The panel's own measure of this text, grown by what the widest digits add to it.
    const QFontMetrics metrics(*font_);
    const int hint = panel.sizeHint().width();
    shapes_.insert(shape, hint + std::max(0, metrics.horizontalAdvance(shape) -
                                                 metrics.horizontalAdvance(text)));
    return std::max(least, hint);
}
