/*
 * Runs the user's alarm program one instance at a time. run() starts it at once when nothing is
 * running, otherwise it keeps the change in a single waiting slot that a later change overwrites.
 * When the process fails to start or finishes, ended() releases it and starts the waiting run, if
 * there is one. The process gets a reduced copy of the recorder's environment plus four VEZHA_
 * variables. problem() checks the program beforehand against the PATH of the same environment.
 */
#include "AlarmProgram.h"

#include "AlarmMonitor.h"
#include "AlarmText.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace vezha {

AlarmProgram::AlarmProgram(Parts parts, QObject* parent) : QObject(parent), p_(std::move(parts)) {}

// Disconnecting first keeps finished() from reaching ended() during destruction, which would start
// the waiting run; a change still waiting is dropped.
AlarmProgram::~AlarmProgram() {
    if (!running_)
        return;
    running_->disconnect(this);
    // This blocks the caller for up to lastWaitMs. A program still running after that is killed
    // and given one more second to exit.
    if (!running_->waitForFinished(lastWaitMs)) {
        p_.report(QStringLiteral("програма сигналізації «%1» не завершилася за %2 с після кінця "
                                 "запису і її зупинено")
                      .arg(QDir::toNativeSeparators(p_.program))
                      .arg(lastWaitMs / 1000));
        running_->kill();
        running_->waitForFinished(1000);
    }
}

void AlarmProgram::run(const AlarmChange& change) {
    // The time is formatted without its UTC offset, unlike the published messages.
    const Run run{AlarmText::keyword(change), QString::number(change.value),
                  change.time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))};
    if (!running_) {
        start(run);
        return;
    }
    // Only one change can wait. The one being replaced is reported, so the user knows the program
    // never heard it.
    if (waiting_)
        p_.report(QStringLiteral("програма сигналізації ще працює: зміну на %1 о %2 їй не "
                                 "передано, бо вже настала інша")
                      .arg(waiting_->alarm, waiting_->time));
    waiting_ = run;
}

QProcessEnvironment AlarmProgram::passedOn(const QProcessEnvironment& environment) {
    QProcessEnvironment passed;
    // Names are compared case-sensitively, except the two Windows names.
    for (const QString& name : environment.keys()) {
        const bool kept = name == QLatin1String("PATH") || name == QLatin1String("HOME") ||
                          name == QLatin1String("LANG") || name == QLatin1String("TZ") ||
                          name.startsWith(QLatin1String("LC_"))
#ifdef Q_OS_WIN
                          // Without them a program on Windows cannot load the system's libraries.
                          || name.compare(QLatin1String("SystemRoot"), Qt::CaseInsensitive) == 0 ||
                          name.compare(QLatin1String("windir"), Qt::CaseInsensitive) == 0
#endif
            ;
        if (kept)
            passed.insert(name, environment.value(name));
    }
    return passed;
}

void AlarmProgram::start(const Run& run) {
    QProcessEnvironment environment = passedOn(p_.environment);
    environment.insert(QStringLiteral("VEZHA_ALARM"), run.alarm);
    environment.insert(QStringLiteral("VEZHA_VALUE"), run.value);
    environment.insert(QStringLiteral("VEZHA_TIME"), run.time);
    environment.insert(QStringLiteral("VEZHA_SESSION"), p_.session);

    running_ = new QProcess(this);
    running_->setProcessEnvironment(environment);
    // What it prints goes where the recorder's own lines go, into the journal of a service.
    running_->setProcessChannelMode(QProcess::ForwardedChannels);
    // The program reads end of file at once rather than sharing the recorder's input.
    running_->setStandardInputFile(QProcess::nullDevice());
    connect(running_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Other errors, such as a crash, are followed by finished(), which ends the run. Handling
        // them here as well would call ended() twice, the second time with running_ already null.
        if (error != QProcess::FailedToStart)
            return; // a crash is told by finished()
        // The specific reason from problem() comes first, and Qt's own error text is the fallback
        // when it finds nothing.
        QString why = problem(p_.program, p_.environment);
        if (why.isEmpty())
            why = SystemErrorText::inUkrainian(running_->errorString());
        p_.report(QStringLiteral("програма сигналізації «%1» не запустилася: %2")
                      .arg(QDir::toNativeSeparators(p_.program), why));
        ended();
    });
    connect(running_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::CrashExit)
            p_.report(QStringLiteral("програма сигналізації «%1» завершилася аварійно")
                          .arg(QDir::toNativeSeparators(p_.program)));
        else if (exitCode != 0)
            p_.report(QStringLiteral("програма сигналізації «%1» завершилася з кодом %2")
                          .arg(QDir::toNativeSeparators(p_.program))
                          .arg(exitCode));
        ended();
    });
    // With an explicit, empty argument list, Qt starts the program as named, with no shell and no
    // splitting at spaces.
    running_->start(p_.program, {});
}

void AlarmProgram::ended() {
    // After the disconnect, signals that the released process still emits cannot reach this object
    // before it is deleted.
    running_->disconnect(this);
    running_->deleteLater();
    running_ = nullptr;
    // std::exchange() empties the slot before start(), so a change that arrives during the new run
    // waits again rather than being reported as replaced.
    if (waiting_)
        start(*std::exchange(waiting_, std::nullopt));
}

QString AlarmProgram::problem(const QString& program, const QProcessEnvironment& environment) {
    // A bare name such as alarm.sh is searched in the given environment's PATH. A name with a
    // slash in it is taken as a path.
    const bool named = !program.contains(QLatin1Char('/')) && !program.contains(QLatin1Char('\\'));
    const QString path = named ? QStandardPaths::findExecutable(
                                     program, environment.value(QStringLiteral("PATH"))
                                                  .split(QDir::listSeparator(), Qt::SkipEmptyParts))
                               : program;
    if (path.isEmpty())
        return QStringLiteral("такої програми немає в PATH");
    const QFileInfo file(path);
    // findExecutable() returns only executable files, so these checks matter for a path given with
    // slashes.
    if (!file.exists())
        return QStringLiteral("такого файлу немає");
    if (file.isDir())
        return QStringLiteral("це тека, а не програма");
    if (!file.isExecutable())
        return QStringLiteral("файл не виконуваний (chmod +x)");
    return {};
}

} // namespace vezha
