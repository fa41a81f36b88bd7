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
#include "StatusOutput.h"
#include "StopSignals.h"
#include "TextFormats.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vezha-record"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEZHA_VERSION));

    if (vezha::NoteCommand::requested(QCoreApplication::arguments())) {
        const auto note =
            vezha::NoteCommand::run(QCoreApplication::arguments(), vezha::SystemClock());
        print(stderr, note.text);
        return note.exitCode;
    }

    const auto outcome = vezha::RecordCommandLine::parse(QCoreApplication::arguments(),
                                                         QStringLiteral(VEZHA_VERSION));
    if (!outcome.options) {
        print(outcome.exitCode == 0 ? stdout : stderr, outcome.text);
        return outcome.exitCode;
    }

    // Signals that arrive before the event loop runs wait in the socket until it does.
    vezha::StopSignals stopSignals;

    QFile out;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    vezha::StatusOutput status(out, vezha::standardOutputIsTerminal()
                                        ? vezha::StatusOutput::Mode::InPlace
                                        : vezha::StatusOutput::Mode::Lines);
    // Dates and times as the program writes them after a press of Дані, so that it opens the
    // data file written here.
    vezha::DateSeparatorRule separatorRule;
    separatorRule.activate();
    const vezha::FileSafeFormats locale(vezha::LocaleFormats::fromSystem());
    if (locale.replaced())
        print(stderr, QStringLiteral("vezha-record: ") + vezha::FileSafeFormats::notice() +
                          QLatin1Char('\n'));
    const vezha::TextFormats formats(locale.formats(), separatorRule);
    const vezha::SystemClock clock;
    const auto device = vezha::makeSerialDevice();

    auto mqtt = vezha::MqttSetup::make(*outcome.options, QProcessEnvironment::systemEnvironment());
    if (!mqtt.error.isEmpty()) {
        print(stderr, mqtt.error + QLatin1Char('\n'));
        return 2;
    }
    vezha::Recorder recorder(
        {*outcome.options, formats, clock, *device, status,
         QProcessEnvironment::systemEnvironment(), mqtt.publisher.get(),
         [](const QString& text) { print(stderr, text + QLatin1Char('\n')); }});
    QObject::connect(&stopSignals, &vezha::StopSignals::stopRequested, &recorder,
                     [&recorder](const QString& what) { recorder.stop(what); });
    QObject::connect(&recorder, &vezha::Recorder::finished, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    if (const auto failure = recorder.start()) {
        print(stderr, failure->text + QLatin1Char('\n'));
        return failure->exitCode;
    }
    return app.exec();
}
