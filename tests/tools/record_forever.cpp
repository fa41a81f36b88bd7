// Records readings into a session as fast as it can until it is killed, announcing each reading
// on standard output once both session files hold it: "recorded N", N counting from 1, with N as
// the reading's value. The kill test stops it with SIGKILL and checks what the files kept.
//
// Usage: record_forever BASE_NAME

#include "Clock.h"
#include "Prompts.h"
#include "RecordingCore.h"
#include "SerialDeviceFactory.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Confirms every question with the name from the command line; any error ends the run, so that
// an announced reading is always one that was written.
class AutoPrompts final : public vezha::Prompts {
public:
    explicit AutoPrompts(QString name) : name_(std::move(name)) {}

    std::optional<QString> saveFileName(const QString&, const QString&) override { return name_; }
    std::optional<QString> openFileName(const QString&) override { return std::nullopt; }
    bool warningYesNo(const QString&) override { return true; }
    bool questionYesNo(const QString&, const QString&) override { return true; }
    void error(const QString& text, const QString& details) override {
        std::fprintf(stderr, "%s %s\n", qPrintable(text), qPrintable(details));
        std::exit(2);
    }
    void message(const QString& text, const QString& details) override { error(text, details); }
    void portMessage(const QString& text, const QString& details) override { error(text, details); }
    void closePortMessage() override {}

private:
    QString name_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_forever BASE_NAME\n");
        return 1;
    }
    AutoPrompts prompts(QString::fromLocal8Bit(argv[1]));
    vezha::SystemClock clock;
    const std::unique_ptr<vezha::SerialDevice> device = vezha::makeSerialDevice();
    vezha::RecordingCore core({clock, prompts, *device,
                               vezha::LocaleFormats{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}},
                               QProcessEnvironment()});
    vezha::RecordingSession& session = core.session;

    session.dataPressed();
    if (session.baseName().isEmpty())
        return 1;
    // The readings come from this loop, not from the timers; no event loop runs.
    core.loop.stop();
    for (qint32 n = 1;; ++n) {
        core.loop.decoder().CurrentTemp = n;
        session.recordSample();
        std::printf("recorded %d\n", int(n));
        std::fflush(stdout);
        // The list and the graph of a long run are of no interest here.
        if (n % 1000 == 0) {
            core.display.clear();
            core.readings.clear();
        }
    }
}
