#include "WindowsService.h"

#include <QMetaObject>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <windows.h>

namespace vezha {

using namespace std::chrono_literals;

namespace {

// How long the manager is told to wait for the next sign of progress while the service starts or
// stops; progress is shown every tick, well within it.
constexpr DWORD waitHintMs = 10000;
constexpr std::chrono::milliseconds progressTick = 1s;

// The messages of vezha-record-events.mc.
constexpr DWORD statusEvent = 1;
constexpr DWORD errorEvent = 2;

} // namespace

struct WindowsService::Private {
    WindowsService* q = nullptr;
    std::wstring name;
    std::thread dispatcher;
    std::mutex mutex;
    std::condition_variable changed;
    bool connected = false; // ServiceMain has been called and has its handler
    bool failed = false;    // the dispatcher could not connect
    DWORD failure = 0;
    bool stopped = false;
    SERVICE_STATUS_HANDLE handle = nullptr;
    SERVICE_STATUS status{};
    HANDLE eventSource = nullptr;
    QTimer progress;

    // Under the lock.
    void set(DWORD state, DWORD exitCode = 0) {
        status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
        status.dwCurrentState = state;
        // Told of the shutdown early (pre-shutdown), the recorder has the time to finish the
        // reading under way and its files before the system's own shutdown timeout runs.
        status.dwControlsAccepted =
            state == SERVICE_RUNNING
                ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_PRESHUTDOWN | SERVICE_ACCEPT_SHUTDOWN
                : 0;
        status.dwWin32ExitCode = exitCode == 0 ? NO_ERROR : ERROR_SERVICE_SPECIFIC_ERROR;
        status.dwServiceSpecificExitCode = exitCode;
        const bool pending = state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING;
        status.dwWaitHint = pending ? waitHintMs : 0;
        status.dwCheckPoint = pending ? status.dwCheckPoint + 1 : 0;
        if (handle)
            SetServiceStatus(handle, &status);
    }

    void showProgress() {
        std::lock_guard lock(mutex);
        if (status.dwCurrentState == SERVICE_STOP_PENDING)
            set(SERVICE_STOP_PENDING);
    }
};

namespace {

// The dispatcher calls ServiceMain without a context: the one service of the process is here.
WindowsService::Private* current = nullptr;

// Runs on the dispatcher's thread.
DWORD WINAPI onControl(DWORD control, DWORD, LPVOID, LPVOID context) {
    auto* d = static_cast<WindowsService::Private*>(context);
    switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_PRESHUTDOWN:
    case SERVICE_CONTROL_SHUTDOWN: {
        {
            std::lock_guard lock(d->mutex);
            if (d->status.dwCurrentState != SERVICE_RUNNING)
                return NO_ERROR;
            d->set(SERVICE_STOP_PENDING);
        }
        const QString what = control == SERVICE_CONTROL_STOP ? QStringLiteral("зупинка служби")
                                                             : QStringLiteral("вимкнення Windows");
        WindowsService* q = d->q;
        QMetaObject::invokeMethod(
            q, [q, what] { emit q->stopRequested(what); }, Qt::QueuedConnection);
        return NO_ERROR;
    }
    case SERVICE_CONTROL_INTERROGATE:
        return NO_ERROR;
    default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

// Runs on a thread the dispatcher starts; stays until the service has stopped.
void WINAPI serviceMain(DWORD, LPWSTR*) {
    WindowsService::Private* d = current;
    std::unique_lock lock(d->mutex);
    d->handle = RegisterServiceCtrlHandlerExW(d->name.c_str(), onControl, d);
    if (!d->handle) {
        d->failed = true;
        d->failure = GetLastError();
        d->changed.notify_all();
        return;
    }
    d->set(SERVICE_START_PENDING);
    d->connected = true;
    d->changed.notify_all();
    d->changed.wait(lock, [d] { return d->stopped; });
}

} // namespace

WindowsService::WindowsService(const QString& name, QObject* parent)
    : QObject(parent), d_(std::make_unique<Private>()) {
    d_->q = this;
    d_->name = name.toStdWString();
    d_->progress.setInterval(progressTick);
    connect(&d_->progress, &QTimer::timeout, this, [this] { d_->showProgress(); });
}

WindowsService::~WindowsService() {
    if (d_->connected && !d_->stopped)
        reportStopped(1);
    if (d_->dispatcher.joinable())
        d_->dispatcher.join();
    if (d_->eventSource)
        DeregisterEventSource(d_->eventSource);
    current = nullptr;
}

QString WindowsService::connectToManager() {
    current = d_.get();
    Private* d = d_.get();
    d->dispatcher = std::thread([d] {
        SERVICE_TABLE_ENTRYW table[] = {{d->name.data(), serviceMain}, {nullptr, nullptr}};
        if (!StartServiceCtrlDispatcherW(table)) {
            std::lock_guard lock(d->mutex);
            d->failed = true;
            d->failure = GetLastError();
            d->changed.notify_all();
        }
    });
    std::unique_lock lock(d->mutex);
    d->changed.wait(lock, [d] { return d->connected || d->failed; });
    if (d->connected)
        return {};
    lock.unlock();
    d->dispatcher.join();
    if (d->failure == ERROR_FAILED_SERVICE_CONTROLLER_CONNECT)
        return QStringLiteral("--service: програму запущено не диспетчером служб Windows. Службу "
                              "встановлюють командою sc create і запускають командою sc start; "
                              "із консолі записують без --service");
    return QStringLiteral("--service: диспетчер служб Windows не прийняв службу (код %1)")
        .arg(d->failure);
}

void WindowsService::reportRunning() {
    {
        std::lock_guard lock(d_->mutex);
        d_->set(SERVICE_RUNNING);
    }
    d_->progress.start();
}

void WindowsService::reportStopped(int exitCode) {
    d_->progress.stop();
    {
        std::lock_guard lock(d_->mutex);
        if (!d_->connected || d_->stopped)
            return;
        d_->set(SERVICE_STOPPED, DWORD(exitCode));
        d_->stopped = true;
        d_->changed.notify_all();
    }
    // The dispatcher returns once the manager knows that the process's one service has stopped.
    if (d_->dispatcher.joinable())
        d_->dispatcher.join();
}

void WindowsService::logEvent(const QString& text, bool error) {
    // The program's message table says "%1" for both kinds: registered as the source's message
    // file, the event viewer shows the text alone; unregistered, after its note that the
    // event's description is missing.
    if (!d_->eventSource)
        d_->eventSource = RegisterEventSourceW(nullptr, d_->name.c_str());
    if (!d_->eventSource)
        return;
    const std::wstring wide = text.toStdWString();
    LPCWSTR strings[] = {wide.c_str()};
    ReportEventW(d_->eventSource, error ? EVENTLOG_ERROR_TYPE : EVENTLOG_INFORMATION_TYPE, 0,
                 error ? errorEvent : statusEvent, nullptr, 1, 0, strings, nullptr);
}

} // namespace vezha
