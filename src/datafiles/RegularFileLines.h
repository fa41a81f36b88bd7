#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vezha {

class RegularFile;

// The lines of an open Windows-1251 file, read a block at a time as they are reached, so that a
// file of any size takes the same little memory (lines end as LineEnds says). As with
// Cp1251LineCursor, a line's view stays valid while the next two lines are read, and a line
// longer than Cp1251LineCursor::longestLine is given only one character past that.
class RegularFileLines {
public:
    explicit RegularFileLines(RegularFile& file) : file_(file) {}

    bool next(QStringView& line);

private:
    bool readMore(); // false at the end of the file, or when reading failed
    QStringView take(qsizetype end);

    RegularFile& file_;
    QByteArray bytes_;
    qsizetype pos_ = 0; // of the next line's first byte in bytes_
    bool atEnd_ = false;
    QString buffers_[3];
    int turn_ = 0;
};

} // namespace vezha
