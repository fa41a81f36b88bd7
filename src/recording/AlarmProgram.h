#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <functional>
#include <optional>

class QProcess;

namespace vezha {

struct AlarmChange;

// The user's program run at every change of the alarm (--on-alarm): started directly, never
// through a shell, with no arguments, told the change in its environment:
//   VEZHA_ALARM    high, low, rate, silent, no-target or normal: the alarm in force after it
//   VEZHA_VALUE    the temperature that brought the change
//   VEZHA_TIME     when, local time in ISO 8601 (2026-12-15T12:03:04)
//   VEZHA_SESSION  the session's base name
// Nothing else of the caller's environment reaches it, only PATH, HOME, LANG, LC_*, TZ (a
// password for the broker, say, must not). It is not waited for: recording goes on while it runs.
// One runs at a time. A change that comes while one is running waits for it, and a later change
// takes the waiting one's place, so the program always hears the latest state last, never a stale
// one. A program that cannot start, fails or crashes is reported and recording goes on.
class AlarmProgram : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QString program;
        QString session;                 // the base name
        QProcessEnvironment environment; // the recorder's own, of which the program gets a part
        std::function<void(const QString&)> report; // a failure, for standard error
    };
    // How long the end of recording waits for a program still running before stopping it.
    static constexpr int lastWaitMs = 5000;

    explicit AlarmProgram(Parts parts, QObject* parent = nullptr);
    // Waits a moment for a program still running, so that a message it is sending goes out.
    ~AlarmProgram() override;

    void run(const AlarmChange& change);
    // The window's session changes with every new one: the name the next run is told.
    void setSession(const QString& session) { p_.session = session; }

    // Why `program` could not be run, in Ukrainian; empty when it can. Asked at the start, so
    // that a wrong name is found before the first alarm rather than at it.
    static QString problem(const QString& program, const QProcessEnvironment& environment);
    // What the program is given of `environment`, before the change itself is added.
    static QProcessEnvironment passedOn(const QProcessEnvironment& environment);

private:
    struct Run {
        QString alarm;
        QString value;
        QString time;
    };
    void start(const Run& run);
    void ended();

    Parts p_;
    QProcess* running_ = nullptr;
    std::optional<Run> waiting_;
};

} // namespace vezha
