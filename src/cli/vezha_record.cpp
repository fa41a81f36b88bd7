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
#include "StandardStream.h"
#include "StatusOutput.h"
#include "StopSignals.h"
#include "TextFormats.h"

#include <QCoreApplication>

namespace {

void complain(const QString& text) {
    vezha::StandardStream::error().print(text);
}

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

    const auto outcome = vezha::RecordCommandLine::parse(QCoreApplication::arguments(),
                                                         QStringLiteral(VEZHA_VERSION));
    if (!outcome.options) {
        (outcome.exitCode == 0 ? vezha::StandardStream::output() : vezha::StandardStream::error())
            .print(outcome.text);
        return outcome.exitCode;
    }

    // Signals that arrive before the event loop runs wait in the socket until it does.
    vezha::StopSignals stopSignals;

    vezha::StandardStream& out = vezha::StandardStream::output();
    vezha::StatusOutput status(out, out.isConsole() ? vezha::StatusOutput::Mode::InPlace
                                                    : vezha::StatusOutput::Mode::Lines);
    // Dates and times as the program writes them after a press of Дані, so that it opens the
    // data file written here.
    vezha::DateSeparatorRule separatorRule;
    separatorRule.activate();
    const vezha::FileSafeFormats locale(vezha::LocaleFormats::fromSystem());
    if (locale.replaced())
        complain(QStringLiteral("vezha-record: ") + vezha::FileSafeFormats::notice() +
                 QLatin1Char('\n'));
    const vezha::TextFormats formats(locale.formats(), separatorRule);
    const vezha::SystemClock clock;
    const auto device = vezha::makeSerialDevice();

    auto mqtt = vezha::MqttSetup::make(*outcome.options, QProcessEnvironment::systemEnvironment());
    if (!mqtt.error.isEmpty()) {
        complain(mqtt.error + QLatin1Char('\n'));
        return 2;
    }
    vezha::Recorder recorder({*outcome.options, formats, clock, *device, status,
                              QProcessEnvironment::systemEnvironment(), mqtt.publisher.get(),
                              [](const QString& text) { complain(text + QLatin1Char('\n')); }});
    QObject::connect(&stopSignals, &vezha::StopSignals::stopRequested, &recorder,
                     [&recorder](const QString& what) { recorder.stop(what); });
    QObject::connect(&recorder, &vezha::Recorder::finished, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    if (const auto failure = recorder.start()) {
        complain(failure->text + QLatin1Char('\n'));
        return failure->exitCode;
    }
    return app.exec();
}
