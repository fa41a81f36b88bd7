// libFuzzer target: any bytes as a data file that a writer appends in pieces while it is followed
// (the input's first bytes say where the pieces end). Stops when following tells another story
// than opening the whole file: the records handed on are the opening's, in order; an end with a
// damaged line names the opening's line and reason; and following that has not ended waits only
// for what may still be written (the lines of a record yet to come, a last line's end).

#include "Clock.h"
#include "DataFileFollower.h"
#include "DataFileLoader.h"
#include "DataFileReader.h"
#include "DataLineReader.h"
#include "DateSeparatorRule.h"
#include "FuzzCheck.h"
#include "LineEnds.h"
#include "LocaleFormats.h"
#include "TextFormats.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace vezha;

namespace {

struct World {
    int argc = 1;
    char name[8] = "fuzzer";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    QString file = dir.filePath("followed.grf");
    DateSeparatorRule rule;
    TextFormats ukrainian{{"dd.MM.yyyy", ".", "HH:mm:ss", ":", {}, {}}, rule};
    TextFormats american{
        LocaleFormats::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)), rule};
    SystemClock clock;
};

World& world() {
    static World w;
    return w;
}

void append(const QByteArray& bytes) {
    QFile f(world().file);
    CHECK(f.open(QIODevice::Append));
    CHECK(f.write(bytes) == bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    World& w = world();
    const TextFormats& formats = data[0] & 1 ? w.american : w.ukrainian;
    const int pieces = 1 + data[0] / 2 % 8;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    {
        QFile f(w.file);
        CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }

    DataFileFollower follower(formats, w.clock);
    std::vector<Reading> got;
    std::optional<ReadError> ended;
    qsizetype written = 0;
    qsizetype toldAt = -1; // how much was written when the follower first had something to say
    QObject::connect(&follower, &DataFileFollower::added, [&](const DataFileFollower::Added& a) {
        got.insert(got.end(), a.records.readings.begin(), a.records.readings.end());
        if (toldAt < 0)
            toldAt = written;
    });
    QObject::connect(&follower, &DataFileFollower::ended, [&](const ReadError& why) {
        CHECK(!ended);
        ended = why;
        if (toldAt < 0)
            toldAt = written;
    });
    follower.start(w.file);
    // Pieces end at byte offsets spread by the input itself.
    for (int k = 1; k <= pieces && !ended; ++k) {
        const qsizetype end =
            k == pieces
                ? bytes.size()
                : std::min<qsizetype>(bytes.size(), written + bytes.size() / pieces +
                                                        (uchar(bytes[k % bytes.size()]) % 7));
        append(bytes.mid(written, end - written));
        written = end;
        follower.check();
    }
    follower.stop();

    // The file's shape is told from what is there at the first look with a record, the opening's
    // from the whole: where they differ, so may the readings.
    const DataFileReader reader(formats);
    const DataFileShapeResult whole = reader.shapeOf(QByteArrayView(bytes));
    if (toldAt >= 0) {
        // As the follower tells it: from the complete lines, or all when the last is too long.
        qsizetype complete = 0;
        for (qsizetype i = LineEnds::find(bytes.constData(), 0, toldAt); i < toldAt;
             i = LineEnds::find(bytes.constData(), complete, toldAt))
            complete = LineEnds::skip(bytes.constData(), i, toldAt);
        if (toldAt - complete > DataLineReader::longestLine)
            complete = toldAt;
        const DataFileShapeResult first = reader.shapeOf(QByteArrayView(bytes).first(complete));
        if (first.shape.name() != whole.shape.name() ||
            first.error.has_value() != whole.error.has_value())
            return 0;
    }

    const LoadedDataFile loaded = DataFileLoader(formats).load(bytes);
    const std::vector<Reading>& all = loaded.readings.readings;
    CHECK(got.size() <= all.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        CHECK(got[i].day == all[i].day && got[i].msOfDay == all[i].msOfDay &&
              got[i].value == all[i].value);

    const bool lastLineOpen = !bytes.isEmpty() && !LineEnds::isEndByte(bytes.back());
    if (ended) {
        CHECK(loaded.error && ended->line == loaded.error->line &&
              ended->message == loaded.error->message);
        CHECK(got.size() == all.size());
        return 0;
    }
    if (!loaded.error) {
        CHECK(got.size() + (lastLineOpen ? 1 : 0) == all.size());
        return 0;
    }
    // Waiting: for a record's lines yet to come, for the end of a last line, or for the first
    // record's time, without which the file's shape cannot be told.
    const bool recordCut = loaded.error->message.startsWith(QStringLiteral("запис неповний"));
    qsizetype lines = 0;
    qsizetype complete = 0;
    for (qsizetype i = LineEnds::find(bytes.constData(), 0, bytes.size()); i < bytes.size();
         i = LineEnds::find(bytes.constData(), complete, bytes.size())) {
        complete = LineEnds::skip(bytes.constData(), i, bytes.size());
        ++lines;
    }
    const bool shapeUntold = lines < 2 && bytes.size() - complete <= DataLineReader::longestLine;
    CHECK(recordCut || (lastLineOpen && loaded.error->line == lines + 1) || shapeUntold);
    CHECK(got.size() == all.size());
    return 0;
}
