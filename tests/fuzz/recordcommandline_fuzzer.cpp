// libFuzzer target: any command line of vezha-record (the input's NUL bytes part the arguments,
// each read as UTF-8). The parser either gives options that keep the program's bounds, or the
// text and exit code of help, version or a mistake, which names the program and shows the usage.

#include "FuzzCheck.h"
#include "RecordCommandLine.h"

#include <QStringList>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace vezha;
using namespace std::chrono_literals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QStringList arguments{QStringLiteral("vezha-record")};
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!bytes.isEmpty())
        for (const QByteArray& argument : bytes.split('\0'))
            arguments.append(QString::fromUtf8(argument));

    const RecordCommandLine::Outcome outcome =
        RecordCommandLine::parse(arguments, QStringLiteral("9.9.9"));
    if (const auto& options = outcome.options) {
        CHECK(outcome.exitCode == 0 && outcome.text.isEmpty());
        CHECK(!options->baseName.isEmpty());
        CHECK(options->interval >= 1s && options->interval <= 50min);
        CHECK(!(options->count && options->running));
        CHECK(!options->count || *options->count >= 1);
        CHECK(!options->running || *options->running >= 1s);
        CHECK(options->alarmLimits.problem().isEmpty());
        CHECK(!options->mqttUrl.isEmpty() ||
              (options->mqttUser.isEmpty() && options->mqttCaFile.isEmpty() &&
               options->mqttPasswordFile.isEmpty()));
        CHECK(options->device.isEmpty() || options->port == QStringLiteral("COM1"));
        return 0;
    }
    CHECK(!outcome.text.isEmpty());
    if (outcome.exitCode == 0) {
        CHECK(outcome.text == RecordCommandLine::help() ||
              outcome.text == QStringLiteral("vezha-record 9.9.9\n"));
    } else {
        CHECK(outcome.exitCode == RecordCommandLine::usageError);
        CHECK(outcome.text.startsWith(QStringLiteral("vezha-record: ")));
        CHECK(outcome.text.endsWith(RecordCommandLine::usage()));
    }
    return 0;
}
