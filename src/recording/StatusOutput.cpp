/*
 * Writes the recorder's status either as one padded line redrawn in place after a carriage return,
 * or as one line per change of state. Messages clear the in-place line, print, then redraw the
 * last status; finish() ends the line and forgets that status.
 */
#include "StatusOutput.h"

#include "DurationText.h"

#include <QIODevice>

namespace vezha {

QString StatusOutput::statusLine(const RecorderStatus& status) {
    const QString publishing =
        status.publishing.isEmpty() ? QString() : QStringLiteral("  ") + status.publishing;
    return QStringLiteral("%1  записано %2  останній показ %3  %4%5")
        .arg(DurationText::clock(status.elapsed))
        .arg(status.written)
        .arg(status.lastValue.isEmpty() ? QStringLiteral("—") : status.lastValue)
        .arg(RecorderStatus::stateText(status.state), publishing);
}

void StatusOutput::write(const QString& text) {
    out_.write(text.toUtf8());
}

void StatusOutput::clearStatusLine() {
    if (shownWidth_ == 0)
        return;
    // Leaves the cursor at the start of a blanked line, so the message takes its place.
    write(QLatin1Char('\r') + QString(shownWidth_, QLatin1Char(' ')) + QLatin1Char('\r'));
    shownWidth_ = 0;
}

void StatusOutput::show(const RecorderStatus& status) {
    // Read before last_ is replaced; in Lines mode the first status is always written, and later
    // ones only when the state differs.
    const bool sameState = last_ && last_->state == status.state;
    last_ = status;
    if (mode_ == Mode::Lines) {
        if (sameState)
            return;
        const QString prefix =
            status.when.isEmpty() ? QString() : status.when + QStringLiteral("  ");
        write(prefix + RecorderStatus::stateText(status.state) + QLatin1Char('\n'));
        return;
    }
    const QString line = statusLine(status);
    // A shorter line than the one before must cover all of it.
    const qsizetype width = line.size();
    // Padding to the wider width blanks leftovers: a 40-character line followed by a 35-character
    // one is padded to 40.
    write(QLatin1Char('\r') + line.leftJustified(std::max(width, shownWidth_)));
    shownWidth_ = width;
}

void StatusOutput::message(const QString& line) {
    if (mode_ == Mode::Lines) {
        write(line + QLatin1Char('\n'));
        return;
    }
    clearStatusLine();
    write(line + QLatin1Char('\n'));
    if (last_)
        show(*last_);
}

void StatusOutput::finish() {
    if (mode_ == Mode::InPlace && shownWidth_ > 0)
        write(QStringLiteral("\n"));
    shownWidth_ = 0;
    last_.reset();
}

} // namespace vezha
