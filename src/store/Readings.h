#pragma once

#include "Reading.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <vector>

class QDate;
class QTime;

namespace vezha {

class TextFormats;

// Every reading the list and the graph show, in the order they came: recorded one by one, or a
// data file's all at once. Twelve bytes a reading; texts are made when asked for.
class Readings : public QObject {
    Q_OBJECT
public:
    explicit Readings(const TextFormats& formats, QObject* parent = nullptr);
    ~Readings() override;

    // What a data file gives: its readings, the time texts it wrote its own way (by index), and
    // the date texts of its days as they were formatted when it was opened.
    struct Set {
        std::vector<Reading> readings;
        QHash<qsizetype, QString> ownTimeTexts;
        QHash<qint32, QString> dayTexts;
    };

    static Reading make(const QDate& date, const QTime& time, qint32 value, bool opened);

    qsizetype count() const { return qsizetype(readings_.size()); }
    bool isEmpty() const { return readings_.empty(); }
    const Reading& at(qsizetype index) const { return readings_[std::size_t(index)]; }
    const std::vector<Reading>& all() const { return readings_; }

    QString timeText(qsizetype index) const;
    QString dateText(qsizetype index) const;
    // A recorded reading's label is its time; an opened one's its date, a space and its time.
    QString label(qsizetype index) const;
    QString sampleLine(qsizetype index) const; // the list's line: time "   -   " value

    void append(const Reading& reading); // a recorded reading
    // A reading added to an opened file since: its date text as the file's others have theirs,
    // and the time text the file wrote its own way, when `reading.ownTimeText` says so.
    void appendOpened(const Reading& reading, const QString& dateText,
                      const QString& ownTimeText = {});
    // The readings recorded after the first `first`: their texts are made from them alone.
    std::vector<Reading> since(qsizetype first) const;
    void replace(Set set); // an opened file: one notification
    void clear();

signals:
    void appended(qsizetype first, qsizetype count);
    void reset();

private:
    const TextFormats& formats_;
    std::vector<Reading> readings_;
    QHash<qsizetype, QString> ownTimeTexts_;
    QHash<qint32, QString> dayTexts_;
};

} // namespace vezha
