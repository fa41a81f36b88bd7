#include "StopSignals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#else
#include <QMetaObject>
#include <cstdio>
#include <io.h>
#include <windows.h>
#endif

namespace vezha {

#ifdef Q_OS_UNIX

namespace {

// A signal handler may do next to nothing: it writes the signal's number into a socket, and the
// event loop reads it from the other end. The handler can only reach the socket through a global.
int signalSocket[2] = {-1, -1};

void onSignal(int number) {
    const int saved = errno;
    const char byte = char(number);
    [[maybe_unused]] const auto written = ::write(signalSocket[0], &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return;
    ::fcntl(signalSocket[0], F_SETFL, O_NONBLOCK);
    notifier_ = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::readSignal);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // The terminal of a closing SSH session hangs up: the reading being written is finished and
    // the files stay whole, as for SIGTERM.
    ::sigaction(SIGHUP, &action, nullptr);
}

StopSignals::~StopSignals() {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    delete notifier_;
    for (int& fd : signalSocket) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void StopSignals::readSignal() {
    char byte = 0;
    if (::read(signalSocket[1], &byte, 1) != 1)
        return;
    const QString what = byte == SIGINT   ? QStringLiteral("SIGINT")
                         : byte == SIGHUP ? QStringLiteral("SIGHUP")
                                          : QStringLiteral("SIGTERM");
    emit stopRequested(what);
}

bool standardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

#else

namespace {

StopSignals* instance = nullptr;

// Runs on a thread of its own that the system starts; the stop is handed to the event loop.
BOOL WINAPI onConsoleEvent(DWORD event) {
    if (!instance)
        return FALSE;
    const QString what =
        event == CTRL_C_EVENT ? QStringLiteral("Ctrl+C") : QStringLiteral("кінець роботи консолі");
    QMetaObject::invokeMethod(
        instance, [what] { emit instance->stopRequested(what); }, Qt::QueuedConnection);
    return TRUE;
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    instance = this;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopSignals::~StopSignals() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    instance = nullptr;
}

void StopSignals::readSignal() {}

bool standardOutputIsTerminal() {
    return _isatty(_fileno(stdout)) != 0;
}

#endif

} // namespace vezha
