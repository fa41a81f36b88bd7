#pragma once

#include "DataFileShape.h"
#include "FileError.h"
#include "SessionFileHandle.h"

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

    // The files of `baseName` that exist; a link in a file's place counts, even one that leads
    // nowhere.
    static QStringList existing(const QString& baseName);

    // Creates both files, or empties existing ones: the log starts with the day header of
    // `today` and the two headings, the data file is left empty. A file that is not there is
    // made new, never through a link in its place; what a failed call made is removed again.
    std::optional<FileError> create(const QString& baseName, QDate today);
    // Goes on with the files an earlier run left: readings are appended after what they hold. A
    // missing file is created as `create` would; a record that an interrupted run left cut short
    // at the data file's end is cut off (the only thing ever taken away), so that the records
    // before it read back. A log left one reading apart from the data file by a run stopped
    // between the two writes is brought into line with the data file. What was done is said in
    // notes(). The log's next reading takes a day header unless the log's last one is of its
    // date. Missing files are made, and removed after a failure, as by `create`. Only the files'
    // ends are read (and the data file's first records, for its shape): a session of months goes
    // on at once.
    // The data file goes on in its own shape (see ShapeDetector): dates and times are written
    // as its writer wrote them, through formats(). When that shape cannot be told, is not one
    // Вежа writes, or either end of the file is not a data file's, nothing is changed and the
    // failure names the line (shapeRefused()).
    std::optional<FileError> resume(const QString& baseName, QDate today);
    bool shapeRefused() const { return shapeRefused_; }
    // The refusal as "file:line: reason" (the line where one is named), for a command line.
    const QString& refusalText() const { return refusalText_; }
    // What resume() changed to go on, each in a sentence for the user.
    const QStringList& notes() const { return notes_; }
    // What the session's dates and times are written with: the settings' given at construction,
    // or the data file's own once resumed.
    const TextFormats& formats() const { return shape_.formats(); }

    // Appends one reading to both files or to neither: a record to the data file, then a sample
    // line to the log, after a day header when `date` differs from the date of the log's last
    // one; when the log fails, the record is taken back. A file that is no longer the session's
    // own (another file, a link, a pipe now under its name) is not written to; a missing one is
    // made anew and is the session's from then on.
    std::optional<FileError> append(QDate date, const QString& dateText, const QString& timeText,
                                    const QString& valueText);

    QString baseName() const { return baseName_; }
    // The date of the log's last day header, or of the set-up.
    QDate logDate() const { return logDate_; }

    // Appended to a failure of append(): the reading is in neither file.
    static QString inNeitherFileText() {
        return QStringLiteral("Показ не записано в жоден із двох файлів сесії.");
    }

private:
    // Forgets what an earlier session of this object knew of its files.
    void startOver(const QString& baseName);
    using Identity = SessionFileHandle::Identity;
    static std::optional<FileError> openOrMake(SessionFileHandle& file, QStringList& created);
    static std::optional<FileError> undoCreated(std::optional<FileError> failure,
                                                const QStringList& created);
    std::optional<FileError> openOwn(SessionFileHandle& file, std::optional<Identity>& own);
    std::optional<FileError> continueFiles(SessionFileHandle& log, SessionFileHandle& data,
                                           QDate today, bool dataMade);
    std::optional<FileError> writeLogHeader(SessionFileHandle& log, QDate today);
    std::optional<FileError> takeDataShape();
    FileError refusal(const QString& fileName, std::optional<int> line, const QString& reason);
    std::optional<FileError> findLogDate(const QString& fileName, bool* lineEndMissing);

    const TextFormats& current_;
    DataFileShape shape_;
    bool shapeRefused_ = false;
    QString baseName_;
    QDate logDate_;
    std::optional<Identity> logIdentity_;
    std::optional<Identity> dataIdentity_;
    QStringList notes_;
    QString refusalText_;
};

} // namespace vezha
