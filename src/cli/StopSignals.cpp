#include "StopSignals.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <QtGlobal>

#include <condition_variable>
#include <mutex>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#else
#include <thread>
#include <utility>
#include <windows.h>
#endif

namespace vezha {

namespace {

// The instance whose end a stop waits for. Never destroyed: a thread of the system's that waits
// may still hold it while the program exits.
struct Ending {
    std::mutex mutex;
    std::condition_variable ended;
    StopSignals* instance = nullptr;
};

Ending& ending() {
    static auto* const shared = new Ending;
    return *shared;
}

} // namespace

StopSignals::Stop StopSignals::stopAndWait(const QString& what, std::chrono::milliseconds limit) {
    Ending& e = ending();
    std::unique_lock lock(e.mutex);
    StopSignals* const instance = e.instance;
    if (!instance)
        return Stop::NothingToStop;
    // Dropped by Qt if the instance goes before the event loop gets to it.
    QMetaObject::invokeMethod(
        instance, [instance, what] { emit instance->stopRequested(what); }, Qt::QueuedConnection);
    return e.ended.wait_for(lock, limit, [&] { return e.instance != instance; }) ? Stop::Ended
                                                                                 : Stop::TimedOut;
}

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
    {
        const std::lock_guard lock(ending().mutex);
        ending().instance = this;
    }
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
    const std::lock_guard lock(ending().mutex);
    ending().instance = nullptr;
    ending().ended.notify_all();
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

#else

namespace {

// Windows ends the process about 5 s after closing the console, logging off or shutting down
// began, whatever is still running: the wait for a clean end stops a little before that.
constexpr std::chrono::milliseconds kWindowsAllows{4500};

// Runs on a thread of its own that the system starts. For closing, log-off and shutdown the
// process ends as soon as this returns, so it returns only once the work has ended.
BOOL WINAPI onConsoleEvent(DWORD event) {
    QString what;
    switch (event) {
    case CTRL_C_EVENT:
        what = QStringLiteral("Ctrl+C");
        break;
    case CTRL_BREAK_EVENT:
        what = QStringLiteral("Ctrl+Break");
        break;
    case CTRL_CLOSE_EVENT:
        what = QStringLiteral("консоль закрито");
        break;
    case CTRL_LOGOFF_EVENT:
        // A program without a console (a service) outlives the log-off of whoever it was.
        if (!::GetConsoleWindow())
            return TRUE;
        what = QStringLiteral("вихід із системи");
        break;
    case CTRL_SHUTDOWN_EVENT:
        what = QStringLiteral("завершення роботи Windows");
        break;
    default:
        return FALSE;
    }
    return StopSignals::stopAndWait(what, kWindowsAllows) == StopSignals::Stop::NothingToStop
               ? FALSE
               : TRUE;
}

// A program that loads user32.dll (Qt does) hears of log-off and shutdown only as a window does:
// a hidden one, on a thread of its own, waits there for the clean end as the console handler
// does, since the session may end as soon as it answers.
LRESULT CALLBACK onWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            StopSignals::stopAndWait(QStringLiteral("завершення сеансу Windows"), kWindowsAllows);
        return 0;
    case WM_CLOSE:
        ::DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

struct SessionWatch {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable made;
    HWND window = nullptr;
    bool ready = false;
};

SessionWatch* sessionWatch = nullptr;

void watchSession(SessionWatch& watch) {
    const wchar_t* const className = L"VezhaSessionWatch";
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = onWindowMessage;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    ::RegisterClassW(&windowClass);
    const HWND window = ::CreateWindowExW(0, className, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                          nullptr, windowClass.hInstance, nullptr);
    {
        const std::lock_guard lock(watch.mutex);
        watch.window = window;
        watch.ready = true;
    }
    watch.made.notify_all();
    if (!window)
        return;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    {
        const std::lock_guard lock(ending().mutex);
        ending().instance = this;
    }
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    sessionWatch = new SessionWatch;
    sessionWatch->thread = std::thread(watchSession, std::ref(*sessionWatch));
    std::unique_lock lock(sessionWatch->mutex);
    sessionWatch->made.wait(lock, [] { return sessionWatch->ready; });
}

StopSignals::~StopSignals() {
    {
        const std::lock_guard lock(ending().mutex);
        ending().instance = nullptr;
        ending().ended.notify_all();
    }
    if (sessionWatch->window)
        ::PostMessageW(sessionWatch->window, WM_CLOSE, 0, 0);
    sessionWatch->thread.join();
    delete std::exchange(sessionWatch, nullptr);
    ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

void StopSignals::readSignal() {}

#endif

} // namespace vezha
