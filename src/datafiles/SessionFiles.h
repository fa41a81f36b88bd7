#pragma once

#include "DataFileShape.h"
#include "FileError.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace vezha {

class TextFormats;

// The two files of a recording session, the log (base + ".txt") and the data file
// (base + ".grf"): set up, continued, and one reading appended at a time. Every write reaches
// the disk before it returns. Shared by the window's session and the command-line recorder, so
// that both write the same bytes.
class SessionFiles {
public:
    explicit SessionFiles(const TextFormats& formats);

    // Either file of `baseName` exists; a link in a file's place counts, even one that leads
    // nowhere.
    static bool anyExists(const QString& baseName);
    // The names of those that exist, as anyExists counts them.
    static QStringList existing(const QString& baseName);

    // Creates both files, or empties existing ones: the log starts with the day header of
    // `today` and the two headings, the data file is left empty. A file that is not there is
    // made new, never through a link in its place; what a failed call made is removed again.
    std::optional<FileError> create(const QString& baseName, QDate today);
    // Goes on with the files an earlier run left: readings are appended after what they hold. A
    // missing file is created as `create` would; a piece of a record that an interrupted run left
    // at the data file's end is cut off, so that the records after it read back. The log's next
    // reading takes a day header unless the log's last one is of its date. Missing files are
    // made, and removed after a failure, as by `create`. Only the files' ends are read (and the
    // data file's first records, for its shape): a session of months goes on at once.
    // The data file goes on in its own shape (see ShapeDetector): dates and times are written
    // as its writer wrote them, through formats(). When that shape cannot be told, or is not one
    // Вежа writes, nothing is changed and the failure says so (shapeRefused()).
    std::optional<FileError> resume(const QString& baseName, QDate today);
    bool shapeRefused() const { return shapeRefused_; }
    // What the session's dates and times are written with: the settings' given at construction,
    // or the data file's own once resumed.
    const TextFormats& formats() const { return shape_.formats(); }

    // Appends one reading: a sample line to the log, after a day header when `date` differs from
    // the date of the log's last one, and a record to the data file. The data file is written
    // even when the log fails: it is the record that opens again. The first failure is returned.
    std::optional<FileError> append(QDate date, const QString& dateText, const QString& timeText,
                                    const QString& valueText);

    QString baseName() const { return baseName_; }
    // The date of the log's last day header, or of the set-up.
    QDate logDate() const { return logDate_; }

private:
    static std::optional<FileError> createIfMissing(const QString& fileName, QStringList& created);
    static std::optional<FileError> undoCreated(std::optional<FileError> failure,
                                                const QStringList& created);
    std::optional<FileError> continueFiles(QDate today);
    std::optional<FileError> writeLogHeader(QDate today);
    std::optional<FileError> takeDataShape();
    std::optional<FileError> continueLog(const QString& fileName);
    std::optional<FileError> cutIncompleteRecord() const;

    const TextFormats& current_;
    DataFileShape shape_;
    bool shapeRefused_ = false;
    QString baseName_;
    QDate logDate_;
};

} // namespace vezha
