// libFuzzer target: any bytes, opened as the window opens a data file, under one of the regional
// settings of the datafile target (the first byte chooses them, the rest is the file). Stops when
// the loader shows something other than reading the lines in order shows: read whole, and read in
// blocks parsed on threads of their own wherever the blocks end (inside lines, line ends and
// records), the same caption, the same readings with their time texts, the same list and the same
// error as the reference reader.

#include "Cp1251TextFile.h"
#include "DataFileLoader.h"
#include "DataFileSettings.h"
#include "DisplayList.h"
#include "FuzzCheck.h"
#include "Readings.h"
#include "ReferenceDataFileReader.h"
#include "TextFormats.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace vezha;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DataFileSettings::make();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const TextFormats& formats = DataFileSettings::chosenBy(data[0]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const DataFileContent content =
        ReferenceDataFileReader(formats).read(Cp1251TextFile::decode(bytes));

    // Whole, then in small blocks, whose edges fall inside lines, line ends and records, on two
    // threads: enough for blocks to be parsed out of order, and each thread started costs more
    // than the parsing of a short input.
    QStringList shownWhole;
    DataFileLoader loader(formats); // one for both: making its copy of the formats costs much
    for (const int parts : {1, 2}) {
        loader.parts = parts;
        if (parts > 1)
            loader.blockSize = 1 + qsizetype(bytes.size() % 61);
        LoadedDataFile loaded = loader.load(bytes);
        CHECK(loaded.caption == content.firstLine);
        CHECK(loaded.error.has_value() == content.error.has_value());
        if (content.error)
            CHECK(loaded.error->line == content.error->line &&
                  loaded.error->message == content.error->message);
        CHECK(qsizetype(loaded.readings.readings.size()) == content.records.size());
        Readings readings(formats);
        DisplayList list(readings);
        list.setTextLines(std::move(loaded.textLines));
        readings.replace(std::move(loaded.readings));
        for (qsizetype i = 0; i < readings.count() && i < content.records.size(); ++i)
            CHECK(readings.timeText(i) == content.records[i].timeText &&
                  readings.at(i).value == content.records[i].value);
        if (parts == 1)
            shownWhole = list.lines();
        else
            CHECK(list.lines() == shownWhole);
    }
    return 0;
}
