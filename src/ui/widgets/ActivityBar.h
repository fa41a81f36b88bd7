#pragma once

#include <QPixmap>
#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <map>
#include <optional>

// The vertical bar that jumps between a few levels with every byte read, some fifty times a
// second while reading. Its position follows every byte; its picture follows when the window's
// clock ticks (showPending(), five times a second), enough to be seen to jump, and within the
// clock's own pass and repaint: painting each level as it came cost the window more than the
// rest of its reading, and a pace of its own woke the program once more each time. The style
// draws a level the same way each time, so each level is drawn once and copied from then on,
// until the bar's size, look or state changes.
//
// A byte only notes the position (value() follows it); the progress bar's own value, which its
// picture, valueChanged and its accessibility events show, is brought to it when the bar paints:
// setting it costs the progress bar a signal, an accessibility event and a look at its style each
// time, and a byte came some fifty times a second to a bar that shows five of them. Called
// through a QProgressBar pointer, value() and setValue() are the progress bar's own.
class ActivityBar final : public QProgressBar {
    Q_OBJECT
public:
    explicit ActivityBar(QWidget* parent = nullptr);

    // Sets the position to `position` (held within the range); its picture and valueChanged
    // follow with the next showPending().
    void showLevel(int position) { pending_ = position; }
    // Paints the level the bar is at, where its picture differs from the one shown; nothing when
    // it shows that level already.
    void showPending();

    // The position, also one set by showLevel() and not yet painted.
    int value() const;
    // As the progress bar's own, after a position not yet painted.
    void setValue(int value);
    void reset();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The style option, kept from one call to the next: a progress bar makes one for every new
    // value (to decide whether to repaint) and for every paint, and its making costs more than
    // the rest of a level's change. Made afresh after any event to the bar (focus, hover,
    // activation, a new palette, font or style) or a change of the bar's own settings.
    void initStyleOption(QStyleOptionProgressBar* option) const override;

private:
    void markOpaque();
    // Gives the progress bar the position not yet painted, without a repaint.
    void settle();
    // The style option that initStyleOption keeps, made afresh when stale; its progress is the
    // one it was made with.
    const QStyleOptionProgressBar& currentOption() const;
    QRect changedArea();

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
    Look lookOf(const QStyleOptionProgressBar& option) const;
    Look lookNow() const;

    Look look_;
    std::map<int, QPixmap> levels_;
    std::map<std::pair<int, int>, QRect> changes_; // between two levels' pictures
    std::optional<int> shown_;   // the level whose picture the bar shows whole, when known
    std::optional<int> pending_; // the position as a byte set it, until the progress bar takes it
    bool ownPaint_ = false;
    mutable std::optional<QStyleOptionProgressBar> option_;
    bool painted_ = false;
};
