#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <optional>

class QLabel;

// The width a status panel needs for its text, without measuring a text that cannot need more
// than the panel's least width. The clock's panel gets a new text every second, and measuring it
// (laying the text out twice) was most of a tick's work. A text is held against its shape, every
// digit made the font's widest: a shape is measured once, and when it fits the least width with
// room to spare, so does every text of that shape.
class StatusPanelWidth {
public:
    // `least`, or the panel's size hint when its text may need more.
    int of(const QLabel& panel, int least);

private:
    // Kerning may move a text by a pixel or so against its shape.
    static constexpr int kSpare = 3;

    QString shapeOf(const QString& text) const;

    std::optional<QFont> font_; // the one `widest_` and `shapes_` were measured in
    QChar widest_ = u'0';
    QHash<QString, int> shapes_; // the width a shape's texts need at most
};
