#include "DataFileEnd.h"

#include "Cp1251Codec.h"
#include "FileTail.h"
#include "RegularFile.h"
#include "TextFormats.h"

#include <QFile>
#include <QSet>
#include <algorithm>

namespace vezha {

namespace {

// Enough lines for a record cut after its time and the two whole records before it.
constexpr std::size_t kLinesRead = 9;
constexpr qint64 kCountBlock = qint64(1) << 20;

struct Line {
    QString text;
    qint64 start = 0;
    bool tooLong = false;
};

enum Role { Date, Time, Value };

QString parseError(const TextFormats& f, const Line& line, int role) {
    if (line.tooLong)
        return QStringLiteral("рядок задовгий: понад %1 символів").arg(FileTail::longestLine);
    if (line.text.contains(QChar(u'\0')))
        return QStringLiteral("рядок містить нульовий байт (NUL)");
    switch (role) {
    case Date:
        return f.parseDate(line.text).error;
    case Time:
        return f.parseTime(line.text).error;
    default:
        return TextFormats::parseValue(line.text).error;
    }
}

bool parses(const TextFormats& f, const Line& line, int role) {
    if (line.tooLong || line.text.contains(QChar(u'\0')))
        return false;
    switch (role) {
    case Date:
        return bool(f.parseDate(line.text));
    case Time:
        return bool(f.parseTime(line.text));
    default:
        return bool(TextFormats::parseValue(line.text));
    }
}

// A line without its line end is what an interrupted write leaves only if it could be the start
// of a date, a time or a value: made of their characters, and no longer than they are.
bool couldBeCutShort(const TextFormats& f, const QString& text) {
    // Every month's date: where the settings write the month by name, its letters too.
    QStringList samples{f.timeText(QTime(1, 0, 0)), f.timeText(QTime(13, 0, 0)),
                        TextFormats::valueText(-1234567890)};
    for (int month = 1; month <= 12; ++month)
        samples << f.dateText(QDate(2026, month, 25));
    QSet<QChar> allowed{u'/', u'-', u'+'};
    qsizetype longest = 0;
    for (const QString& sample : samples) {
        longest = std::max(longest, sample.size());
        for (const QChar c : sample) {
            allowed.insert(c.toLower());
            allowed.insert(c.toUpper());
        }
    }
    if (text.size() > longest + 2)
        return false;
    for (const QChar c : text) {
        if (!c.isDigit() && !allowed.contains(c))
            return false;
    }
    return true;
}

// The 1-based number of the line that starts at `offset`; lines end in CR LF, LF or a lone CR.
// Only a refusal asks for it, so reading up to there costs nothing on the way that goes on.
int lineNumberAt(const QString& fileName, qint64 offset) {
    RegularFile file(fileName);
    if (file.open())
        return 0;
    qint64 lineEnds = 0;
    qint64 at = 0;
    bool crBefore = false;
    QByteArray block;
    while (at < offset && file.readBlock(block, std::min(kCountBlock, offset - at))) {
        for (const char c : block) {
            if (c == '\r' || (c == '\n' && !crBefore))
                ++lineEnds;
            crBefore = c == '\r';
        }
        at += block.size();
        block.clear();
    }
    return int(lineEnds + 1);
}

// Asked of a file the tail reader has just read from, so a regular one.
bool lastByteIsCr(const QString& fileName, qint64 size) {
    QFile file(fileName);
    char last = 0;
    return size > 0 && file.open(QIODevice::ReadOnly) && file.seek(size - 1) &&
           file.getChar(&last) && last == '\r';
}

} // namespace

DataFileEnd DataFileEnd::read(const QString& fileName, const TextFormats& shape) {
    DataFileEnd end;
    FileTail tail(fileName);
    if (auto failure = tail.open()) {
        end.fileError = std::move(failure);
        return end;
    }
    end.size = tail.size();
    end.wholeEnd = end.size;

    // The last lines, the last first. What follows the last line end is nothing, or a line whose
    // end is missing.
    std::vector<Line> lines;
    std::optional<Line> unended;
    QByteArray bytes;
    qint64 start = 0;
    bool reachedStart = false;
    qint64 nextStart = end.size; // where the line after the one read starts
    for (bool first = true; lines.size() < kLinesRead; first = false) {
        if (!tail.previous(bytes, start)) {
            if (tail.error()) {
                end.fileError = tail.error();
                return end;
            }
            reachedStart = true;
            break;
        }
        const qint64 length = nextStart - start; // with its line end
        nextStart = start;
        Line line{Cp1251Codec::decode(bytes), start, bytes.size() > FileTail::longestLine};
        if (first) {
            if (length == 0) {
                // The file ends in a line end; a lone CR there may be a CR LF whose LF never
                // came, and it gets its LF before anything is appended.
                end.lineFeedMissing = lastByteIsCr(fileName, end.size);
                continue;
            }
            // A CR whose LF never came ends the line all the same (lone CR line ends read so):
            // the line is whole, and the LF is added before anything is appended.
            if (length > FileTail::longestLine || bytes.size() != length - 1) {
                unended = line;
                continue;
            }
            end.lineFeedMissing = true;
        }
        lines.push_back(line);
    }
    std::reverse(lines.begin(), lines.end()); // in the file's order from here on
    const int n = int(lines.size());

    // The role of the first line read (date, time or value): known at the file's start, else
    // whichever reads all of them. Of those, the one that takes least away.
    struct Fit {
        int phase = 0;
        int reached = -1; // lines read in their role
        qint64 cut = 0;   // where what is taken away starts
    };
    std::optional<Fit> best;
    Fit furthest;
    for (int phase = 0; phase < (reachedStart ? 1 : 3); ++phase) {
        int i = 0;
        while (i < n && parses(shape, lines[std::size_t(i)], (phase + i) % 3))
            ++i;
        if (i < n) {
            if (i > furthest.reached)
                furthest = Fit{phase, i, 0};
            continue;
        }
        const int nextRole = (phase + n) % 3; // the role of the line that would come next
        if (unended && !couldBeCutShort(shape, unended->text)) {
            if (n > furthest.reached)
                furthest = Fit{phase, n, 0};
            continue;
        }
        if (n - nextRole < 0)
            continue; // a record's rest before the lines read: not a fit at the file's start
        qint64 cut = end.size;
        if (nextRole != Date)
            cut = lines[std::size_t(n - nextRole)].start;
        else if (unended)
            cut = unended->start;
        if (!best || cut > best->cut)
            best = Fit{phase, n, cut};
    }
    if (!best) {
        const bool atUnended = furthest.reached >= n;
        const Line& bad = atUnended ? *unended : lines[std::size_t(furthest.reached)];
        QString why = atUnended ? QStringLiteral("рядок без кінця рядка не є частиною запису "
                                                 "(дата, час, значення)")
                                : parseError(shape, bad, (furthest.phase + furthest.reached) % 3);
        end.error = ReadError{lineNumberAt(fileName, bad.start), why};
        return end;
    }

    end.wholeEnd = best->cut;
    if (end.wholeEnd < end.size) {
        QStringList cut;
        for (const Line& line : lines) {
            if (line.start >= end.wholeEnd)
                cut << line.text;
        }
        if (unended)
            cut << unended->text;
        end.cutText = cut.join(QStringLiteral(" | "));
        end.lineFeedMissing = false; // cut off with its line
    }
    // The whole records before the cut, the last first.
    int afterLast = n;
    while (afterLast > 0 && lines[std::size_t(afterLast - 1)].start >= end.wholeEnd)
        --afterLast;
    for (int v = afterLast - 1; v >= 2 && end.last.size() < 2; v -= 3) {
        const Line& d = lines[std::size_t(v - 2)];
        end.last.push_back({d.text, lines[std::size_t(v - 1)].text, lines[std::size_t(v)].text,
                            shape.parseDate(d.text).value.value_or(QDate())});
    }
    if (reachedStart)
        end.records = afterLast / 3;
    return end;
}

} // namespace vezha
