#pragma once

#include <QString>

namespace vezha {

// What the status bar's last panel says: a long open's progress comes first, then trouble with
// reading (a lost connection, noise on the line, a reading not recorded, a silent device), then
// an alarm (after trouble: while the device is silent its last value is old news); these need the
// person now. Then the hint of the control under the pointer, and when there is none, what is
// said for a long while: the file followed (or why following stopped), the last return of the
// connection, a notice about the settings.
class ReadingStatusLine {
public:
    void cleared(); // Stop: reading is off, nothing to report
    void connectionChanged(bool lost, const QString& portName, const QString& timeText);
    void freshnessChanged(bool fresh);
    void noiseChanged(bool noisy);
    void readingSkipped();
    void openingProgress(int percent);          // -1: the open is over
    void alarmChanged(const QString& text);     // empty: within the limits
    void followingChanged(const QString& text); // an opened file followed; empty: none
    void notice(const QString& text);           // said until the first Stop
    QString text(const QString& hint) const;

private:
    QString lost_; // the lost connection's text, empty while connected
    bool noisy_ = false;
    bool skipped_ = false; // since values were last fresh
    bool stale_ = false;
    QString restored_; // when the connection last came back
    QString opening_;  // empty when no long open is going on
    QString alarm_;    // which limit since when, empty while within them
    QString following_;
    QString notice_;
};

} // namespace vezha
