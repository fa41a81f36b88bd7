#pragma once

#include <QObject>
#include <QString>

class QDateTime;

namespace vezha {

class TextFormats;

// Somewhere besides the files that the recorder's readings go to. Nothing here may wait: the
// recorder calls it between readings.
class ReadingPublisher : public QObject {
    Q_OBJECT
public:
    enum class PyrometerState { Online, NoData, ConnectionLost };
    enum class AlarmState { Normal, High, Low, Rate, Silent, NoTarget, Deviation };

    using QObject::QObject;

    // The session whose data file is the outbox: what goes out is read back from it, so nothing
    // is lost that the file holds. Called once its files are set up (created or continued) and
    // before start() and the first reading; `formats` (the settings in force) must outlive
    // finish().
    virtual void setSession(const QString& baseName, const TextFormats& formats) = 0;
    // The recording has begun: connect, and publish from now on.
    virtual void start() = 0;
    // A reading was appended to the files, with the time and value written there. What goes out
    // is the data file's record; this says there is one more.
    virtual void reading(const QDateTime& time, qint32 temperature) = 0;
    // The value just read; sent on about once a second.
    virtual void current(const QDateTime& time, qint32 temperature) = 0;
    virtual void pyrometerState(PyrometerState state) = 0;
    // The alarm changed to `state`, for `value` read at `time`.
    virtual void alarm(AlarmState state, qint32 value, const QDateTime& time) = 0;
    // For the status line: how the publishing goes, in a few words.
    virtual QString statusText() const = 0;
    // The recording is over: what can still be sent in a moment is sent, then the rest is told.
    virtual void finish() = 0;

signals:
    // Something the user is to read in the recorder's output.
    void message(const QString& text);
    void statusChanged();
};

} // namespace vezha
