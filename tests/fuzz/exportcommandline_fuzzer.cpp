// libFuzzer target: any command line of vezha-export (the input's NUL bytes part the arguments,
// each read as UTF-8). The parser either names exactly one file to convert, or gives the text
// and exit code of help, version or a mistake, which names the program.

#include "ExportCommandLine.h"
#include "FuzzCheck.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace vezha;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The help text names the program as the application was started.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QStringList arguments{QStringLiteral("vezha-export")};
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!bytes.isEmpty())
        for (const QByteArray& argument : bytes.split('\0'))
            arguments.append(QString::fromUtf8(argument));

    const ExportCommandLine::Outcome outcome =
        ExportCommandLine::parse(arguments, QStringLiteral("9.9.9"));
    if (const auto& options = outcome.options) {
        CHECK(outcome.exitCode == 0 && outcome.text.isEmpty());
        CHECK(arguments.indexOf(options->file) > 0); // an argument as given, not the program
        CHECK(!options->follow || arguments.contains(QStringLiteral("--follow")));
        return 0;
    }
    CHECK(outcome.text.endsWith(u'\n'));
    switch (outcome.exitCode) {
    case 0:
        CHECK(outcome.text == QStringLiteral("vezha-export 9.9.9\n") ||
              outcome.text.contains(QStringLiteral("FILE.grf")));
        break;
    case 1:
    case 2:
        CHECK(outcome.text.startsWith(QStringLiteral("vezha-export: ")));
        break;
    default:
        CHECK(false);
    }
    return 0;
}
