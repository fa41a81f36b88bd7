#pragma once

#include "DataFileFollower.h"

#include <QObject>
#include <QString>

namespace vezha {

class Clock;
class DisplayList;
class Readings;
class TextFormats;

// An opened data file that another program goes on writing (a recorder's through the night):
// what is added to it joins the list and the graph as the opening put the file's own records
// there, with day headers where the date changes, and the list's end line stays last. The status
// bar says which file is followed, and why following stopped when the file stopped being one to
// follow.
class DataFileFollowing : public QObject {
    Q_OBJECT
public:
    struct Parts {
        const TextFormats& formats;
        const Clock& clock;
        Readings& readings;
        DisplayList& display;
    };
    explicit DataFileFollowing(Parts parts, QObject* parent = nullptr);
    ~DataFileFollowing() override;

    // Just after the file's records have been shown, from where their bytes end.
    void start(const QString& fileName, const DataFileFollower::Start& from);
    void stop(); // the list and the graph are no longer the file's: the status says nothing
    bool isFollowing() const { return follower_.isFollowing(); }
    QString statusText() const { return status_; } // empty when there is nothing to say

signals:
    void statusChanged(const QString& text);
    void graphCaptionChanged(const QString& caption); // the first records of a file empty before

private:
    void add(const DataFileFollower::Added& added);
    void ended(const ReadError& why);
    void setStatus(const QString& text);

    Parts p_;
    DataFileFollower follower_;
    QString status_;
};

} // namespace vezha
