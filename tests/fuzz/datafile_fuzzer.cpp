// libFuzzer target: any bytes, read as a data file the user opens, under one of several regional
// settings: the first byte chooses them, the rest is the file (so that each run reads the file
// once, not once for every setting, and coverage still leads into each). Besides crashes and
// sanitizer reports it stops on a broken promise of the readers: reading the bytes record by
// record agrees with reading lines split and decoded elsewhere (a list, a whole text); records
// come only from whole three-line records; an error line lies inside the file (or just past it
// for a missing line); and what the program writes for a text it read reads back the same. The
// loader, which reads in blocks on threads, has a target of its own (dataloader), so that neither
// pays on every input for the other's readings.

#include "Cp1251Codec.h"
#include "Cp1251TextFile.h"
#include "DataFileReader.h"
#include "DataFileSettings.h"
#include "FuzzCheck.h"
#include "ReferenceDataFileReader.h"
#include "TextFormats.h"

#include <QBuffer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace vezha;

namespace {

// Every line of a file goes through each parser, not only those the reader reaches before the
// first error. Reading is lenient (a four-digit year where the format has two), so the promise
// checked is the writer's: a text the program writes for what was read reads back to the same.
void parseLine(const TextFormats& formats, const QString& line) {
    if (const auto date = formats.parseDate(line)) {
        CHECK(date.value->isValid());
        const QString written = formats.dateText(*date.value);
        const auto again = formats.parseDate(written);
        CHECK(again && formats.dateText(*again.value) == written);
    } else {
        CHECK(!date.error.isEmpty());
    }
    if (const auto time = formats.parseTime(line)) {
        CHECK(time.value->isValid());
        const QString written = formats.timeText(*time.value);
        const auto again = formats.parseTime(written);
        CHECK(again && formats.timeText(*again.value) == written);
    } else {
        CHECK(!time.error.isEmpty());
    }
    if (const auto value = TextFormats::parseValue(line)) {
        const auto again = TextFormats::parseValue(TextFormats::valueText(*value.value));
        CHECK(again && *again.value == *value.value);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DataFileSettings::make();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const TextFormats& formats = DataFileSettings::chosenBy(data[0]);
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    const Cp1251TextFile::ReadResult file = Cp1251TextFile::read(buffer, QStringLiteral("fuzz"));
    CHECK(!file.error);
    const QStringList& lines = file.lines;
    CHECK(lines == Cp1251TextFile::decode(bytes));
    for (const QString& line : lines)
        CHECK(!line.contains(u'\r') && !line.contains(u'\n'));

    const QString text = Cp1251Codec::decode(bytes);

    {
        const ReferenceDataFileReader reference(formats);
        const DataFileContent content = reference.read(lines);

        // The program's way of reading a file, straight from its bytes, agrees with the reference
        // readers (lines, whole text) on every record and on the error.
        const DataFileContent fromText = reference.readText(text);
        const DataFileReader reader(formats);
        QList<DataRecord> streamed;
        const DataFileOutline outline = reader.readBytes(bytes, [&](const DataRecordView& r) {
            CHECK(3 * streamed.size() < lines.size() && r.dateText == lines[3 * streamed.size()]);
            streamed.append(DataRecord{r.date, r.time, r.timeText.toString(), r.value});
        });
        const QList<DataRecord>* const others[] = {&fromText.records, &streamed};
        for (const QList<DataRecord>* other : others) {
            CHECK(other->size() == content.records.size());
            for (qsizetype i = 0; i < other->size(); ++i) {
                const DataRecord& a = content.records[i];
                const DataRecord& b = (*other)[i];
                CHECK(a.date == b.date && a.time == b.time && a.timeText == b.timeText &&
                      a.value == b.value);
            }
        }
        CHECK(fromText.firstLine == content.firstLine && outline.firstLine == content.firstLine);
        CHECK(outline.records == content.records.size());
        for (const std::optional<ReadError>* other : {&fromText.error, &outline.error}) {
            CHECK(other->has_value() == content.error.has_value());
            if (content.error)
                CHECK((*other)->line == content.error->line &&
                      (*other)->message == content.error->message);
        }

        CHECK(content.firstLine.has_value() == !lines.isEmpty());
        CHECK(content.records.size() <= lines.size() / 3);
        if (content.error) {
            CHECK(content.error->line >= 1 && content.error->line <= lines.size() + 2);
            CHECK(content.error->line > 3 * content.records.size());
            CHECK(!content.error->message.isEmpty());
        } else {
            CHECK(content.records.size() * 3 == lines.size());
        }
        for (qsizetype i = 0; i < content.records.size(); ++i) {
            const DataRecord& r = content.records[i];
            CHECK(r.date.isValid() && r.time.isValid());
            CHECK(r.timeText == lines[3 * i + 1]);
        }
        // Enough lines to reach every parser's corners without making long files slow.
        for (qsizetype i = 0; i < lines.size() && i < 32; ++i)
            parseLine(formats, lines[i]);
    }
    return 0;
}
