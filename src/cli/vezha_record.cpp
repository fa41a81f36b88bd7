// vezha-record: records the pyrometer into a session's files without a window (see --help).

#include "Clock.h"
#include "DateSeparatorRule.h"
#include "FileSafeFormats.h"
#include "LocaleFormats.h"
#include "MqttSetup.h"
#include "NoteCommand.h"
#include "ReadingPublisher.h"
#include "RecordCommandLine.h"
#include "Recorder.h"
#include "SerialDevice.h"
#include "SerialDeviceFactory.h"
#include "ServiceCommandLine.h"
#include "ServiceLog.h"
#include "StandardStream.h"
#include "StatusOutput.h"
#include "StopSignals.h"
#include "TextFormats.h"

#ifdef Q_OS_WIN
#include "WindowsService.h"
#endif

#include <QCoreApplication>
#include <functional>

namespace {

void complain(const QString& text) {
    vezha::StandardStream::error().print(text);
}

// What differs between a run from a console and a service's: where status lines and errors go,
// what asks for the stop, and who is told that recording is under way.
struct Surroundings {
    QIODevice& statusDevice;
    vezha::StatusOutput::Mode mode;
    std::function<void(const QString&)> error;
    std::function<void()> started;
};

// Records until the recorder ends; its exit code.
template <typename Stopper>
int record(QCoreApplication& app, const vezha::RecordOptions& options, const Surroundings& around,
           Stopper& stopper) {
    vezha::StatusOutput status(around.statusDevice, around.mode);
    // Dates and times as the program writes them after a press of Дані, so that it opens the
    // data file written here.
    vezha::DateSeparatorRule separatorRule;
    separatorRule.activate();
    const vezha::FileSafeFormats locale(vezha::LocaleFormats::fromSystem());
    if (locale.replaced())
        around.error(QStringLiteral("vezha-record: ") + vezha::FileSafeFormats::notice());
    const vezha::TextFormats formats(locale.formats(), separatorRule);
    const vezha::SystemClock clock;
    const auto device = vezha::makeSerialDevice();

    auto mqtt = vezha::MqttSetup::make(options, QProcessEnvironment::systemEnvironment());
    if (!mqtt.error.isEmpty()) {
        around.error(mqtt.error);
        return 2;
    }
    vezha::Recorder recorder({options, formats, clock, *device, status,
                              QProcessEnvironment::systemEnvironment(), mqtt.publisher.get(),
                              around.error});
    QObject::connect(&stopper, &Stopper::stopRequested, &recorder,
                     [&recorder](const QString& what) { recorder.stop(what); });
    QObject::connect(&recorder, &vezha::Recorder::finished, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    if (const auto failure = recorder.start()) {
        around.error(failure->text);
        return failure->exitCode;
    }
    around.started();
    return app.exec();
}

#ifdef Q_OS_WIN
// Under the service control manager there is no console: what would go to it goes to the
// service's log beside the session's files and to the event log. No console handler is set up
// (StopSignals): a service's default one keeps it running when a user logs off, and the
// manager's own stop and shutdown requests end it cleanly.
int runService(QCoreApplication& app, const QString& name, const QStringList& arguments) {
    vezha::WindowsService service(name);
    if (const QString why = service.connectToManager(); !why.isEmpty()) {
        complain(QStringLiteral("vezha-record: ") + why + QLatin1Char('\n'));
        return vezha::RecordCommandLine::usageError;
    }
    const auto finish = [&service](int exitCode) {
        service.reportStopped(exitCode);
        return exitCode;
    };
    const auto outcome = vezha::RecordCommandLine::parse(arguments, QStringLiteral(VEZHA_VERSION));
    QString why = outcome.options ? vezha::ServiceCommandLine::problem(*outcome.options)
                                  : outcome.text.trimmed();
    if (!why.isEmpty()) {
        service.logEvent(why, true);
        return finish(vezha::RecordCommandLine::usageError);
    }
    const auto& options = *outcome.options;
    vezha::ServiceLog log(
        vezha::ServiceCommandLine::logFile(name, options),
        [&service](const QString& line, bool error) { service.logEvent(line, error); });
    if (why = log.openFile(); !why.isEmpty()) {
        service.logEvent(QStringLiteral("vezha-record: ") + why, true);
        return finish(1);
    }
    const int exitCode = record(app, options,
                                {log, vezha::StatusOutput::Mode::Lines,
                                 [&log](const QString& text) { log.error(text); },
                                 [&service] { service.reportRunning(); }},
                                service);
    return finish(exitCode);
}
#endif

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vezha-record"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEZHA_VERSION));

    if (vezha::NoteCommand::requested(QCoreApplication::arguments())) {
        const auto note =
            vezha::NoteCommand::run(QCoreApplication::arguments(), vezha::SystemClock());
        complain(note.text);
        return note.exitCode;
    }

    const auto service = vezha::ServiceCommandLine::parse(QCoreApplication::arguments());
    if (!service.error.isEmpty()) {
        complain(QStringLiteral("vezha-record: ") + service.error + QLatin1Char('\n') +
                 vezha::RecordCommandLine::usage());
        return vezha::RecordCommandLine::usageError;
    }
    if (!service.name.isEmpty()) {
#ifdef Q_OS_WIN
        return runService(app, service.name, service.recordArguments);
#else
        complain(QStringLiteral("vezha-record: --service: служба Windows є лише у Windows; "
                                "тут запис без нагляду веде systemd\n"));
        return vezha::RecordCommandLine::usageError;
#endif
    }

    const auto outcome =
        vezha::RecordCommandLine::parse(service.recordArguments, QStringLiteral(VEZHA_VERSION));
    if (!outcome.options) {
        (outcome.exitCode == 0 ? vezha::StandardStream::output() : vezha::StandardStream::error())
            .print(outcome.text);
        return outcome.exitCode;
    }

    // Signals that arrive before the event loop runs wait in the socket until it does.
    vezha::StopSignals stopSignals;

    vezha::StandardStream& out = vezha::StandardStream::output();
    return record(
        app, *outcome.options,
        {out,
         out.isConsole() ? vezha::StatusOutput::Mode::InPlace : vezha::StatusOutput::Mode::Lines,
         [](const QString& text) { complain(text + QLatin1Char('\n')); }, [] {}},
        stopSignals);
}
