#pragma once

#include "DataFileReader.h"
#include "DataFileShape.h"
#include "FileIdentity.h"
#include "Readings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

class QFileSystemWatcher;

namespace vezha {

class Clock;
class TextFormats;
class Ticker;

// Follows a data file that another program goes on writing (a recorder's, say): whatever whole
// records are added after the bytes already read are parsed as an opening parses them and handed
// on. A record still being written waits for its last line end. A file that shrinks below what
// was read, is replaced by another (another file under its name, whatever it holds), goes away
// or takes a line that cannot be part of a record ends the following at once, with the reason.
// Changes are noticed by the file system's watcher, and by a poll for the file systems whose
// changes the watcher misses (network shares, some containers).
class DataFileFollower : public QObject {
    Q_OBJECT
public:
    DataFileFollower(const TextFormats& formats, const Clock& clock, QObject* parent = nullptr);
    ~DataFileFollower() override;

    // Where following takes up a file: after the bytes already read, every one of them part of a
    // whole record.
    struct Start {
        qint64 offset = 0;
        qsizetype lines = 0;   // in those bytes: the line numbers of errors go on from there
        QByteArray tail;       // their last bytes: a file replaced meanwhile differs in them
        bool afterCr = false;  // they end in CR, whose LF may yet come
        bool lineOpen = false; // their last line has no line end yet: it must come first
        // After `bytes`, a file's first bytes holding `lines` whole lines and nothing else.
        static Start after(QByteArrayView bytes, qsizetype lines);
        // The same for a file's first `offset` bytes, of which `lastBytes` are the last ones.
        static Start at(qint64 offset, QByteArrayView lastBytes, qsizetype lines);
    };

    // What one look at the file found: its new whole records, in order.
    struct Added {
        std::optional<QString> firstLine; // the file's line 0, when these records begin the file
        Readings::Set records;            // as an opening makes them: `opened`, with their texts
    };

    void start(const QString& fileName, const Start& from);
    void start(const QString& fileName); // from its first byte
    void stop();                         // nothing more is handed on, and ended() does not come
    bool isFollowing() const { return following_; }
    QString fileName() const { return fileName_; }

    // Looks at the file now; the watcher and the poll call it, as may anyone who knows it grew.
    void check();

    static constexpr std::chrono::milliseconds pollInterval{500};
    static QString replacedText() { return QStringLiteral("файл замінено іншим"); }

signals:
    void added(const vezha::DataFileFollower::Added& added);
    // Following is over: `line` is the file's line at fault, or 0 when the file itself changed.
    void ended(const vezha::ReadError& why);

private:
    void queueCheck();
    void take(const QByteArray& fresh);
    void end(ReadError why);

    const TextFormats& formats_;
    // The file's own way of writing dates and times, told from its first records: a recorder
    // under other regional settings goes on writing in it.
    std::optional<DataFileShape> shape_;
    std::optional<FileIdentity> identity_; // of the file followed, once it has been there
    QString fileName_;
    Start at_;
    bool following_ = false;
    bool checkQueued_ = false;
    QFileSystemWatcher* watcher_ = nullptr;
    Ticker* poll_ = nullptr;
};

} // namespace vezha
