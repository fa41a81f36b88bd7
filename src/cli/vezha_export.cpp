// vezha-export FILE.grf [-o OUT.csv]: Вежа's data file as CSV (RFC 4180, UTF-8, header
// "datetime,temperature_c", ISO 8601 local date and time, CR LF), on standard output or into
// OUT.csv. The file is read as the program opens it: in the shape of the regional settings it was
// written under. A file that cannot be read, or is damaged at some line, is reported on standard
// error as "FILE:LINE: message" and the program exits with 1, writing nothing. The file is read a
// block at a time, so that a file of any size takes the same little memory: standard output
// gets the CSV only after a first reading has found the file sound, and OUT.csv takes its name
// only once complete (an earlier file of that name stays as it was on any failure).

#include "CsvWriter.h"
#include "DataFileReader.h"
#include "DateSeparatorRule.h"
#include "FileError.h"
#include "FileSafeFormats.h"
#include "LocaleFormats.h"
#include "RegularFile.h"
#include "TextFormats.h"
#include "WholeFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <functional>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr qsizetype kPiece = 1 << 20; // CSV bytes handed on at a time

void complain(const QString& text) {
    // Written whole, in UTF-8: a NUL or any other character in it is no terminator here.
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

bool writeStdout(const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}

// Reads `fileName` record by record, each into `csv`, handing `take` every piece of CSV that has
// grown large enough (and the rest at the end). False, having complained, at the first error of
// the file or of `take`.
bool convert(const QString& fileName, const vezha::TextFormats& formats,
             const std::function<bool(QByteArray)>& take) {
    vezha::RegularFile in(fileName);
    if (const auto error = in.open()) {
        complain(QStringLiteral("%1: %2").arg(fileName, error->reason));
        return false;
    }
    vezha::CsvWriter csv;
    bool taken = true;
    const vezha::DataFileOutline outline =
        vezha::DataFileReader(formats).readFile(in, [&](const vezha::DataRecordView& r) {
            csv.add(r.date, r.time, double(r.value));
            if (taken && csv.bytes().size() >= kPiece)
                taken = take(csv.take());
        });
    if (outline.error) {
        complain(QStringLiteral("%1:%2: %3")
                     .arg(fileName)
                     .arg(outline.error->line)
                     .arg(outline.error->message));
        return false;
    }
    return taken && take(csv.take());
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
        "градусах Цельсія; UTF-8, рядки закінчуються CR LF. Файл читається, як його читає Вежа: "
        "дати й час у тому вигляді, у якому їх записано, за будь-яких регіональних налаштувань. "
        "Для пошкодженого файлу нічого не записує, повідомляє \"ФАЙЛ:РЯДОК: причина\" і "
        "завершується з кодом 1."));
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

    vezha::DateSeparatorRule rule;
    // As the program reads them; a file written under other settings is read in its own shape.
    const vezha::TextFormats formats(
        vezha::FileSafeFormats(vezha::LocaleFormats::fromSystem()).formats(), rule);

    if (!parser.isSet(output)) {
        // Nothing is written for a damaged file: the first reading only checks it.
        if (!convert(file, formats, [](const QByteArray&) { return true; }))
            return 1;
#ifdef Q_OS_WIN
        _setmode(_fileno(stdout), _O_BINARY); // CR LF as they are, not CR CR LF
#endif
        bool written = true;
        if (!convert(file, formats, [&](const QByteArray& piece) {
                written = writeStdout(piece);
                return written;
            }))
            return 1;
        if (!written || std::fflush(stdout) != 0) {
            complain(QStringLiteral("vezha-export: не вдалося записати у стандартний вивід"));
            return 1;
        }
        return 0;
    }

    const QString outName = parser.value(output);
    vezha::WholeFile out(outName);
    std::optional<vezha::FileError> failure = out.open();
    if (!failure) {
        bool writeFailed = false;
        const auto write = [&](const QByteArray& piece) {
            writeFailed = !out.write(piece);
            return !writeFailed;
        };
        if (!convert(file, formats, write) && !writeFailed)
            return 1; // the data file's fault, told; the temporary file goes with `out`
        failure = out.commit();
    }
    if (failure) {
        complain(failure->message());
        return 1;
    }
    return 0;
}
