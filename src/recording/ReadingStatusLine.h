#pragma once

#include <QString>

namespace vezha {

// What the status bar's last panel says: a long open's progress comes first, then trouble with
// reading (a lost connection before a silent device), and only then the hint of the control
// under the pointer.
class ReadingStatusLine {
public:
    void cleared(); // Stop: reading is off, nothing to report
    void connectionChanged(bool lost, const QString& portName);
    void freshnessChanged(bool fresh);
    void readingSkipped();
    void openingProgress(int percent); // -1: the open is over
    QString text(const QString& hint) const;

private:
    bool connectionLost_ = false;
    QString reading_; // empty while all is well
    QString opening_; // empty when no long open is going on
};

} // namespace vezha
