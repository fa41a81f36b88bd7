#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <optional>
#include <ostream>
#include <vector>

// Data files that every reader of the format must give one verdict on: sound ones in each kind of
// line end, damaged ones, and ones whose last record was cut short. Dates and times as Ukrainian
// regional settings write them.
namespace dataFileFixtures {

inline QByteArray record(int n, const QByteArray& end = "\r\n") {
    return "15.12.26" + end + "10:00:0" + QByteArray::number(n) + end +
           QByteArray::number(1000 + n) + end;
}

inline QByteArray randomBytes() {
    QRandomGenerator random(30); // the same bytes every run
    QByteArray bytes(300, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

struct Fixture {
    const char* name;
    QByteArray bytes;
    qsizetype records = 0; // sound ones, read before any error
    int line = 0;          // of the error, 0 for a sound file
    const char* reason = "";
    // What going on with the session leaves of the file before its next record: the file as it
    // is unless a record cut short at its end is to go.
    std::optional<QByteArray> kept = std::nullopt;
};

inline void PrintTo(const Fixture& f, std::ostream* os) {
    *os << f.name;
}

inline const std::vector<Fixture> all = {
    {.name = "crLf", .bytes = record(1) + record(2) + record(3), .records = 3},
    {.name = "lf", .bytes = record(1, "\n") + record(2, "\n") + record(3, "\n"), .records = 3},
    {.name = "loneCr", .bytes = record(1, "\r") + record(2, "\r") + record(3, "\r"), .records = 3},
    {.name = "mixed",
     .bytes = record(1, "\r") + record(2, "\n") + "15.12.26\r10:00:03\n1003\r\n" + record(4),
     .records = 4},
    {.name = "noLineEndAtTheEnd",
     .bytes = record(1) + record(2) + record(3).chopped(2),
     .records = 3,
     // Its value may have been cut with its line end: going on takes the record away.
     .kept = record(1) + record(2)},
    {.name = "empty", .bytes = {}},
    {.name = "nulBytes", .bytes = QByteArray(4096, '\0'), .line = 1, .reason = "рядок задовгий"},
    {.name = "nulInAValue",
     .bytes = record(1) + QByteArray("15.12.26\r\n10:00:02\r\n10\0002\r\n", 24) + record(3),
     .records = 1,
     .line = 6,
     .reason = "нульовий байт"},
    {.name = "randomBytes", .bytes = randomBytes(), .line = 1},
    {.name = "utf8Text", .bytes = "Температура печі\nгаразд\n", .line = 1},
    {.name = "junkLineFirst",
     .bytes = "hello\r\n" + record(1) + record(2),
     .line = 1,
     .reason = "hello"},
    {.name = "junkLineInTheMiddle",
     .bytes = record(1) + "hello\r\n" + record(2),
     .records = 1,
     .line = 4,
     .reason = "hello"},
    {.name = "junkLineLast",
     .bytes = record(1) + record(2) + "hello\r\n",
     .records = 2,
     .line = 7,
     .reason = "hello"},
    {.name = "cutAfterItsDate",
     .bytes = record(1) + record(2) + "15.12.26\r\n",
     .records = 2,
     .line = 8,
     .reason = "бракує часу",
     .kept = record(1) + record(2)},
    {.name = "cutAfterItsTime",
     .bytes = record(1) + record(2) + "15.12.26\r\n10:00:03\r\n",
     .records = 2,
     .line = 9,
     .reason = "бракує значення",
     .kept = record(1) + record(2)},
    {.name = "cutInsideItsTime",
     .bytes = record(1) + record(2) + "15.12.26\r\n10:",
     .records = 2,
     .line = 8,
     .reason = "10:",
     .kept = record(1) + record(2)},
};

} // namespace dataFileFixtures
