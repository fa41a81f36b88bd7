#pragma once

#include "DataFileShape.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <vector>

namespace vezha {

class TextFormats;

// Tells a data file's shape from its records, read from the first on. The regional settings in
// force come first: a file they read throughout reads as it always did. A file they cannot read
// is matched against the shapes Вежа writes under other settings (day first with dots, month
// first with "-" or "/", the C locale's and ISO dates, 2- and 4-digit years, 12- and 24-hour
// times), and then against looser day-first and month-first shapes. Where shapes that put the
// day and the month in different places all fit, the first record that only one of them reads
// decides; if none does, a shape Вежа writes wins, and failing that the file cannot be told.
class ShapeDetector {
public:
    explicit ShapeDetector(const TextFormats& current);
    ~ShapeDetector();

    enum class State { Undecided, Decided, Unknown };

    // The next record's date and time lines, in the file's order.
    State feed(QStringView dateText, QStringView timeText);
    // No more records: decides from those seen (the settings in force when there were none).
    State finish();

    State state() const { return state_; }
    const DataFileShape& shape() const { return decided_; } // once Decided
    // Once Unknown: why, in Ukrainian, naming the settings to open the file with; and the line.
    QString problem() const { return problem_; }
    int problemLine() const { return 1; } // the first record's date is what cannot be told

private:
    enum class Order { DayFirst, MonthFirst, YearFirst };
    enum class Match { Exact, Loose };
    struct Candidate {
        DataFileShape shape;
        Order order;
        Match match;
        bool alive = true;
        bool aliveBefore = true;
    };
    void addOthers();
    static std::vector<Candidate> makeOthers();
    static Candidate candidate(DataFileShape shape, Match match);
    bool fits(const Candidate& c, QStringView dateText, QStringView timeText) const;
    State decideIfOneOrder();
    State decide(const Candidate& c);
    State unknown();

    std::vector<Candidate> candidates_; // the settings in force first
    State state_ = State::Undecided;
    DataFileShape decided_;
    QString problem_;
    QString firstDateText_;
    QString lastDateText_;
    int records_ = 0;
};

} // namespace vezha
