#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

// For end-to-end tests only (hidden option "--automation SCRIPT"): works the running program from
// a script, so that a test can drive the real windows, serial port and files without a person.
// Buttons are pressed through their own click(); the real dialogs that open are answered the way
// the script says, as a person would. One command per line:
//   save-answer PATH          the next save dialog chooses PATH (the rest of the line)
//   open-answer PATH          the next open dialog chooses PATH (the rest of the line)
//   answer yes|no|ok [MS]     the next message box is answered with that button, once it has
//                             been open for MS milliseconds (0 if absent)
//   menu NAME                 triggers the main window's menu item NAME, which must be enabled
//   click NAME                presses the main window's button NAME, which must be enabled
//   wait MS                   lets the program run for MS milliseconds
//   wait-text NAME TEXT [MS]  waits at most MS (10000 if absent) until control NAME shows TEXT
// Blank lines and lines starting with "#" are skipped. Every dialog answered is reported on
// standard error with its title and text, so a test can check what a box said; a failing command
// or a dialog the script did not expect is reported too, and ends the program with exit code 3.
class Automation : public QObject {
public:
    static constexpr int failureExitCode = 3;

    Automation(const QString& scriptPath, QWidget& mainWindow);

private:
    struct Answer {
        enum class Kind { Save, Open, Box };
        Kind kind = Kind::Box;
        QString value; // the path, or the button: yes, no, ok
        int afterMs = 0;
    };

    void runNext();
    void run(const QStringList& words, const QString& rest);
    void checkText();
    void answerDialog();
    void fail(const QString& why);

    QWidget& window_;
    std::vector<std::pair<int, QString>> lines_; // line number, command
    std::size_t next_ = 0;
    int lineNumber_ = 0;
    QQueue<Answer> answers_;
    QTimer dialogWatch_;
    QTimer textWatch_;
    QString textControl_;
    QString textWanted_;
    qint64 textDeadline_ = 0;
    bool failed_ = false;
    QPointer<QWidget> seenDialog_;
    QElapsedTimer seenSince_;
};
