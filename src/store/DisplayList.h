#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace vezha {

class Readings;

// The on-screen record of a session: the lines the list window shows and save-as writes. A
// reading's line is made from the reading when it is asked for; only the other lines (day
// headers, headings, the end line) are kept as text, each with its place among the readings.
class DisplayList : public QObject {
    Q_OBJECT
public:
    explicit DisplayList(const Readings& readings, QObject* parent = nullptr);

    // A line that is not a reading's: it stands after the first `readingsBefore` readings.
    struct TextLine {
        qsizetype readingsBefore = 0;
        QString text;
    };

    int count() const;
    QString line(qsizetype index) const;
    QStringList lines() const; // every line at once: for short lists
    const std::vector<TextLine>& textLines() const { return texts_; }

    void append(const QString& line);
    void append(const QStringList& lines);
    void clear(); // the text lines; the readings are cleared by their owner
    // Takes off the list's last line when it is the text line `text` (an opened file's end line,
    // which stays last while the file grows); whether it did.
    bool removeLast(const QString& text);
    // The text lines of an opened file, set just before its readings replace the old ones: the
    // readings' reset tells the views.
    void setTextLines(std::vector<TextLine> lines);
    // The text lines added after `first` of them, their places counted from `readingsFirst`:
    // what to put after an opened file.
    std::vector<TextLine> textLinesSince(std::size_t first, qsizetype readingsFirst) const;

signals:
    void appended(int first, int count);
    void reset();

private:
    void onReadingsAppended(qsizetype first, qsizetype count);

    const Readings& readings_;
    std::vector<TextLine> texts_;
};

} // namespace vezha
