#pragma once

#include <QObject>
#include <QString>

class QDateTime;

namespace vezha {

// Somewhere besides the files that the recorder's readings go to. Nothing here may wait: the
// recorder calls it between readings.
class ReadingPublisher : public QObject {
    Q_OBJECT
public:
    enum class PyrometerState { Online, NoData, ConnectionLost };

    using QObject::QObject;

    // The recording has begun: connect, and publish from now on.
    virtual void start() = 0;
    // A reading written to the files, with the time and value written there.
    virtual void reading(const QDateTime& time, qint32 temperature) = 0;
    // The value just read; sent on about once a second.
    virtual void current(const QDateTime& time, qint32 temperature) = 0;
    virtual void pyrometerState(PyrometerState state) = 0;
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
