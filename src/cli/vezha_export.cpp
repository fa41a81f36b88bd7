// vezha-export FILE.grf [-o OUT.csv]: Вежа's data file as CSV (RFC 4180, UTF-8, header
// "datetime,temperature_c", ISO 8601 local date and time, CR LF), on standard output or into
// OUT.csv. The file is read as the program opens it: in the shape of the regional settings it was
// written under. A file that cannot be read, or is damaged at some line, is reported on standard
// error as "FILE:LINE: message" and the program exits with 1, writing nothing. The file is read a
// block at a time, so that a file of any size takes the same little memory: standard output
// gets the CSV only after a first reading has found the file sound, and OUT.csv takes its name
// only once complete (an earlier file of that name stays as it was on any failure).
//
// With --follow it goes on: after the rows so far, each record written to the file later becomes
// a row as soon as it is whole, flushed at once, until SIGINT or SIGTERM (exit 0). Rows go out as
// they are read, so a damaged line ends it (exit 1) after the rows before it; OUT.csv is then
// written straight, not through a temporary file, so that it can be read as it grows, and only
// from the file's first record read whole and sound on: a damaged file leaves it as it was. A
// file replaced by another under its name ends it (exit 1).
//
// An output that is the file read (the same file under another name too, through a hard or a
// symbolic link) is refused with exit 2 before anything is opened for writing.

#include "Clock.h"
#include "CsvExport.h"
#include "CsvWriter.h"
#include "DataFileFollower.h"
#include "DateSeparatorRule.h"
#include "DateTimeNumber.h"
#include "ExportCommandLine.h"
#include "FileError.h"
#include "FileIdentity.h"
#include "FileSafeFormats.h"
#include "LocaleFormats.h"
#include "NotesCsv.h"
#include "NotesFile.h"
#include "NotesFormat.h"
#include "RegularFile.h"
#include "StandardStream.h"
#include "StopSignals.h"
#include "TextFormats.h"
#include "WholeFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <functional>
#include <utility>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr qsizetype kPiece = 1 << 20; // CSV bytes handed on at a time

void complain(const QString& text) {
    // Written whole: a NUL or any other character in it is no terminator here.
    vezha::StandardStream::error().print(text + QLatin1Char('\n'));
}

// The CSV's bytes; on a console, the text they stand for.
bool writeStdout(const QByteArray& bytes) {
    return vezha::StandardStream::output().write(bytes) == bytes.size();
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
    const vezha::CsvExport::DataFileCsv read =
        vezha::CsvExport::fromDataFile(in, formats, take, kPiece);
    if (read.error) {
        complain(QStringLiteral("%1:%2: %3")
                     .arg(fileName)
                     .arg(read.error->line)
                     .arg(read.error->message));
        return false;
    }
    return read.taken;
}

// --follow: the rows so far, then a row for each record as it is written, until stopped.
int follow(QCoreApplication& app, const QString& fileName, const vezha::TextFormats& formats,
           const std::optional<QString>& outName) {
    // From the start: a stop asked for while the first rows go out ends it cleanly too.
    const vezha::StopSignals stop;
    if (const auto error = vezha::RegularFile(fileName).open()) {
        complain(QStringLiteral("%1: %2").arg(fileName, error->reason));
        return 1;
    }
    QFile out;
    std::function<bool(const QByteArray&)> write;
    if (outName) {
        // Written as it grows, for a reader that follows it in turn: no temporary file.
        if (const auto why = vezha::RegularFile::notRegular(*outName)) {
            complain(
                vezha::FileError::of(vezha::FileError::Operation::Write, *outName, *why).message());
            return 1;
        }
        out.setFileName(*outName);
        // Opened, and so emptied, only when there is a first row to put in it.
        write = [&out](const QByteArray& bytes) {
            return out.write(bytes) == bytes.size() && out.flush();
        };
    } else {
#ifdef Q_OS_WIN
        _setmode(_fileno(stdout), _O_BINARY); // CR LF as they are, not CR CR LF
#endif
        write = [](const QByteArray& bytes) {
            return writeStdout(bytes) && std::fflush(stdout) == 0;
        };
    }
    const auto writeFailed = [&] {
        complain(outName ? vezha::FileError::of(vezha::FileError::Operation::Write, *outName,
                                                out.errorString())
                               .message()
                         : QStringLiteral("vezha-export: не вдалося записати у стандартний вивід"));
        app.exit(1);
    };

    vezha::CsvWriter csv;
    if (!outName && !write(csv.take())) {
        writeFailed();
        return 1;
    }
    // The CSV file's header goes with its first row.
    bool outOpened = !outName;
    const vezha::SystemClock clock;
    vezha::DataFileFollower follower(formats, clock);
    QObject::connect(
        &follower, &vezha::DataFileFollower::added,
        [&](const vezha::DataFileFollower::Added& added) {
            if (!std::exchange(outOpened, true) &&
                !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                follower.stop();
                writeFailed();
                return;
            }
            for (const vezha::Reading& r : added.records.readings)
                csv.add(QDate::fromJulianDay(vezha::DateTimeNumber::julianDayOfZero + r.day),
                        QTime::fromMSecsSinceStartOfDay(int(r.msOfDay)), double(r.value));
            if (!write(csv.take())) {
                follower.stop();
                writeFailed();
            }
        });
    QObject::connect(&follower, &vezha::DataFileFollower::ended, [&](const vezha::ReadError& why) {
        complain(why.line > 0
                     ? QStringLiteral("%1:%2: %3").arg(fileName).arg(why.line).arg(why.message)
                     : QStringLiteral("%1: %2").arg(fileName, why.message));
        app.exit(1);
    });
    QObject::connect(&stop, &vezha::StopSignals::stopRequested, [&] {
        follower.stop();
        app.exit(0);
    });
    follower.start(fileName);
    return app.exec();
}

// --notes: the notes' side-car file of `fileName` as CSV. Lines that are no notes are told and
// passed over; the rest are written.
int exportNotes(const QString& fileName, const std::optional<QString>& outName) {
    const QString notesName =
        vezha::NotesFormat::fileName(vezha::NotesFormat::baseNameOf(fileName));
    if (outName) {
        const std::optional<vezha::FileIdentity> in = vezha::FileIdentity::of(notesName);
        if (in && in == vezha::FileIdentity::of(*outName)) {
            complain(QStringLiteral("vezha-export: %1: це той самий файл, що й файл приміток %2; "
                                    "оберіть для CSV інший файл")
                         .arg(*outName, notesName));
            return 2;
        }
    }
    const vezha::NotesFile::Loaded loaded =
        vezha::NotesFile::load(notesName, vezha::NotesReader::LastLine::Taken);
    if (loaded.error) {
        complain(QStringLiteral("%1: %2").arg(notesName, loaded.error->reason));
        return 1;
    }
    for (const vezha::ReadError& error : loaded.read.errors)
        complain(QStringLiteral("%1:%2: %3").arg(notesName).arg(error.line).arg(error.message));
    const QByteArray csv = vezha::NotesCsv::write(loaded.read.notes);
    if (!outName) {
#ifdef Q_OS_WIN
        _setmode(_fileno(stdout), _O_BINARY); // CR LF as they are, not CR CR LF
#endif
        if (!writeStdout(csv) || std::fflush(stdout) != 0) {
            complain(QStringLiteral("vezha-export: не вдалося записати у стандартний вивід"));
            return 1;
        }
        return 0;
    }
    vezha::WholeFile out(*outName);
    std::optional<vezha::FileError> failure = out.open();
    if (!failure) {
        out.write(csv); // a failure is told by the commit
        failure = out.commit();
    }
    if (failure) {
        complain(failure->message());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vezha-export"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEZHA_VERSION));
    const vezha::ExportCommandLine::Outcome line =
        vezha::ExportCommandLine::parse(app.arguments(), QStringLiteral(VEZHA_VERSION));
    if (!line.options) {
        (line.exitCode == 0 ? vezha::StandardStream::output() : vezha::StandardStream::error())
            .print(line.text);
        return line.exitCode;
    }
    const QString file = line.options->file;
    if (line.options->notes)
        return exportNotes(file, line.options->output);
    if (line.options->output) {
        // Reading a file while writing it would destroy it: the CSV would take its place.
        const QString& outName = *line.options->output;
        const std::optional<vezha::FileIdentity> in = vezha::FileIdentity::of(file);
        if (in && in == vezha::FileIdentity::of(outName)) {
            complain(QStringLiteral("vezha-export: %1: це той самий файл, що й файл даних %2; "
                                    "оберіть для CSV інший файл")
                         .arg(outName, file));
            return 2;
        }
    }

    vezha::DateSeparatorRule rule;
    // As the program reads them; a file written under other settings is read in its own shape.
    const vezha::TextFormats formats(
        vezha::FileSafeFormats(vezha::LocaleFormats::fromSystem()).formats(), rule);

    if (line.options->follow)
        return follow(app, file, formats, line.options->output);

    if (!line.options->output) {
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

    const QString outName = *line.options->output;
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
