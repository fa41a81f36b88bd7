// vezha-export FILE.grf [-o OUT.csv]: Вежа's data file as CSV (RFC 4180, UTF-8, header
// "datetime,temperature_c", ISO 8601 local date and time, CR LF), on standard output or into
// OUT.csv. The file is read as the program opens it, with the regional settings' date and time
// formats. A file that cannot be read, or is damaged at some line, is reported on standard error
// as "FILE:LINE: message" and the program exits with 1, writing nothing.

#include "Cp1251TextFile.h"
#include "CsvExport.h"
#include "DateSeparatorRule.h"
#include "LocaleFormats.h"
#include "TextFormats.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void complain(const QString& text) {
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

bool writeStdout(const QByteArray& bytes) {
#ifdef Q_OS_WIN
    _setmode(_fileno(stdout), _O_BINARY); // CR LF as they are, not CR CR LF
#endif
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    return std::fflush(stdout) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vezha-export"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEZHA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Записує файл даних Вежі (.grf) як CSV: заголовок \"datetime,temperature_c\", далі по "
        "рядку на показ: місцеві дата й час у ISO 8601 (2026-12-14T09:00:00) і температура в "
        "градусах Цельсія; UTF-8, рядки закінчуються CR LF. Файл читається з форматами дати й "
        "часу регіональних налаштувань, як його читає Вежа. Для пошкодженого файлу нічого не "
        "записує, повідомляє \"ФАЙЛ:РЯДОК: причина\" і завершується з кодом 1."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE.grf"), QStringLiteral("файл даних"));
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Записати CSV у файл OUT.csv, а не у стандартний вивід."),
        QStringLiteral("OUT.csv"));
    parser.addOption(output);
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        complain(QStringLiteral("vezha-export: потрібен один файл даних (див. --help)"));
        return 2;
    }
    const QString file = files.front();

    const vezha::Cp1251TextFile::BytesReadResult read = vezha::Cp1251TextFile::readBytes(file);
    if (read.error) {
        complain(QStringLiteral("%1: %2").arg(file, read.error->reason));
        return 1;
    }
    vezha::DateSeparatorRule rule;
    const vezha::TextFormats formats(vezha::LocaleFormats::fromSystem(), rule);
    const vezha::CsvExport::DataFileCsv csv = vezha::CsvExport::fromDataFile(read.bytes, formats);
    if (csv.error) {
        complain(
            QStringLiteral("%1:%2: %3").arg(file).arg(csv.error->line).arg(csv.error->message));
        return 1;
    }

    if (!parser.isSet(output)) {
        if (!writeStdout(csv.csv)) {
            complain(QStringLiteral("vezha-export: не вдалося записати у стандартний вивід"));
            return 1;
        }
        return 0;
    }
    // All or nothing: an earlier file of that name stays as it was if writing fails.
    QSaveFile out(parser.value(output));
    if (!out.open(QIODevice::WriteOnly) || out.write(csv.csv) != csv.csv.size() || !out.commit()) {
        complain(QStringLiteral("%1: %2").arg(parser.value(output), out.errorString()));
        return 1;
    }
    return 0;
}
