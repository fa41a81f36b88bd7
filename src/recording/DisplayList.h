#pragma once

#include <QObject>
#include <QStringList>

namespace vezha {

// The on-screen record of a session: the lines the list window shows and save-as writes.
class DisplayList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QStringList& lines() const { return lines_; }
    int count() const { return int(lines_.size()); }

    void append(const QString& line);
    void append(const QStringList& lines);
    void clear();
    void setLines(QStringList lines); // a whole file at once

signals:
    void appended(int first, int count);
    void reset();

private:
    QStringList lines_;
};

} // namespace vezha
