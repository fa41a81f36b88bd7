#pragma once

#include <QIODevice>
#include <functional>
#include <memory>

namespace vezha {

class SessionFileHandle;

// Where a service's status lines and errors go, there being no console: appended to its log file
// beside the session's files, and each whole line handed on (to the Windows event log). Written
// in UTF-8, as the programs write through a pipe; on Windows the file has CR LF line ends.
class ServiceLog : public QIODevice {
public:
    using Sink = std::function<void(const QString& line, bool error)>;

    ServiceLog(const QString& fileName, Sink sink);
    ~ServiceLog() override;

    // Opens the file for appending, as the session's files are opened (a link, a folder or a
    // device is refused), made if it is not there; a message naming the file and the reason when
    // it cannot be, empty otherwise.
    QString openFile();
    // A line of its own, marked as an error for the sink.
    void error(const QString& line);

protected:
    qint64 readData(char* data, qint64 most) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void pass(const QByteArray& bytes, bool error);

    std::unique_ptr<SessionFileHandle> file_;
    Sink sink_;
    QByteArray partial_; // a line not ended yet
};

} // namespace vezha
