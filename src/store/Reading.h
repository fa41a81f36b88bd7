#pragma once

#include <QtGlobal>

namespace vezha {

// One reading as it is held for the list and the graph: twelve bytes. Its texts (the list's
// line, the point's label) are made from it when they are shown or saved.
struct Reading {
    static constexpr quint32 kMsecsPerDay = 86'400'000;

    qint32 day = 0;           // days since 30 December 1899, negative before it
    quint32 msOfDay : 27 = 0; // 0 .. 86'399'999
    quint32 opened : 1 = 0;   // read from a data file: blue, labelled with its date too
    // The file wrote its time differently from how this program writes it now: the text it had
    // is kept beside the readings and shown instead.
    quint32 ownTimeText : 1 = 0;
    qint32 value = 0; // whole degrees Celsius

    // The graph's x: the date-time number, days and the fraction of the day.
    double x() const { return double(day) + double(msOfDay) / double(kMsecsPerDay); }
};

static_assert(sizeof(Reading) == 12);

} // namespace vezha
