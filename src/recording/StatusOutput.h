#pragma once

#include "RecorderStatus.h"

#include <optional>

class QIODevice;

namespace vezha {

// The recorder's account of itself. On a terminal it keeps one status line up to date in place
// (elapsed time, readings written, last value, state), with messages printed above it.
// Elsewhere, a service's journal say, it writes one line per change of state and per message,
// and nothing per reading. The device hands every piece to the system as it is written (the
// programs' standard output and a service's log do): a line must reach the journal when it
// happens, and a killed recorder must not take its last lines with it.
class StatusOutput {
public:
    enum class Mode { InPlace, Lines };

    StatusOutput(QIODevice& out, Mode mode) : out_(out), mode_(mode) {}

    void show(const RecorderStatus& status);
    // A line of its own; on a terminal the status line comes back below it.
    void message(const QString& line);
    // Ends the status line, so that whatever comes after starts on a line of its own.
    void finish();

    static QString statusLine(const RecorderStatus& status);

private:
    void write(const QString& text);
    void clearStatusLine();

    QIODevice& out_;
    Mode mode_;
    std::optional<RecorderStatus> last_;
    qsizetype shownWidth_ = 0; // of the status line on the terminal
};

} // namespace vezha
