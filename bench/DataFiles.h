#pragma once

#include <QString>

namespace vezha {
class TextFormats;
}

// The benchmark's input, made afresh each run.
namespace DataFiles {

// One reading every 1.04 s from a fixed start, the temperature swinging through a furnace cycle.
struct Reading {
    double x = 0; // date-time number
    int value = 0;
};
Reading reading(int index);

// A data file of `records` readings, written as the record step writes one: date, time and value
// texts of the given formats, Windows-1251, CR LF. False when it could not be written.
bool writeDataFile(const QString& fileName, int records, const vezha::TextFormats& formats);

// The same readings as two columns "x y" for gnuplot.
bool writeXyFile(const QString& fileName, int records);

} // namespace DataFiles
