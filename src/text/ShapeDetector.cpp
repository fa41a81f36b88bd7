#include "ShapeDetector.h"

#include "DateTimePattern.h"
#include "LocaleFormats.h"
#include "TextFormats.h"

#include <QLocale>
#include <QSet>
#include <algorithm>

namespace vezha {

namespace {

using Kind = DateTimePattern::Kind;

LocaleFormats looseFormats(const char* date) {
    // A 12-hour time with the English markers reads 24-hour times too.
    return {QString::fromLatin1(date), QString(QChar(date[1])), QStringLiteral("h:mm:ss AP"),
            QStringLiteral(":"),       QStringLiteral("AM"),    QStringLiteral("PM")};
}

QString orderText(QStringView name) {
    return name == u"en_US" ? QStringLiteral("місяць-день-рік")
           : name == u"ISO" ? QStringLiteral("рік-місяць-день")
                            : QStringLiteral("день-місяць-рік");
}

} // namespace

ShapeDetector::ShapeDetector(const TextFormats& current) {
    candidates_.push_back(candidate(DataFileShape::current(current), Match::Loose));
}

void ShapeDetector::addOthers() {
    // Made once a run and shared, as shapes may be: making them reads five locales and parses a
    // dozen formats, far more than reading a few records in them costs. (Their two-digit years
    // keep the fifty-year window of the run's first use.)
    static const std::vector<Candidate> others = makeOthers();
    candidates_.insert(candidates_.end(), others.begin(), others.end());
}

std::vector<ShapeDetector::Candidate> ShapeDetector::makeOthers() {
    std::vector<Candidate> others;
    const auto add = [&](DataFileShape shape, Match match) {
        others.push_back(candidate(std::move(shape), match));
    };
    // The shapes Вежа writes under the settings met most, each matched to the letter; where the
    // settings write "/", files hold "-" (or "/" from before the data button was pressed).
    for (const char* name : {"uk_UA", "ru_RU", "en_US", "en_GB", "C"}) {
        const LocaleFormats formats = LocaleFormats::fromLocale(QLocale(QString::fromLatin1(name)));
        const bool slash = formats.dateSeparator == u"/";
        add(DataFileShape::other(formats, true, true, QString::fromLatin1(name)), Match::Exact);
        if (slash)
            add(DataFileShape::other(formats, false, true, QString::fromLatin1(name)),
                Match::Exact);
    }
    // The shape of settings whose own texts Windows-1251 cannot hold.
    add(DataFileShape::other({QStringLiteral("yyyy-MM-dd"),
                              QStringLiteral("-"),
                              QStringLiteral("HH:mm:ss"),
                              QStringLiteral(":"),
                              {},
                              {}},
                             false, true, QStringLiteral("ISO")),
        Match::Exact);
    // Looser ones, for reading only: any widths, "-" or "/" alike, 12- or 24-hour times.
    add(DataFileShape::other(looseFormats("d.M.yyyy"), false, false, QStringLiteral("uk_UA")),
        Match::Loose);
    add(DataFileShape::other(looseFormats("d/M/yyyy"), false, false, QStringLiteral("en_GB")),
        Match::Loose);
    add(DataFileShape::other(looseFormats("M/d/yyyy"), false, false, QStringLiteral("en_US")),
        Match::Loose);
    return others;
}

ShapeDetector::~ShapeDetector() = default;

ShapeDetector::Candidate ShapeDetector::candidate(DataFileShape shape, Match match) {
    Order order = Order::DayFirst;
    const DateTimePattern date =
        DateTimePattern::fromFormat(shape.formats().locale().shortDateFormat);
    for (const auto& token : date.tokens()) {
        if (token.kind == Kind::Month || token.kind == Kind::MonthName) {
            order = Order::MonthFirst;
            break;
        }
        if (token.kind == Kind::Year) {
            order = Order::YearFirst;
            break;
        }
        if (token.kind == Kind::Day)
            break;
    }
    return {std::move(shape), order, match};
}

bool ShapeDetector::fits(const Candidate& c, QStringView dateText, QStringView timeText) const {
    const TextFormats& f = c.shape.formats();
    const Parsed<QDate> date = f.parseDate(dateText);
    if (!date)
        return false;
    const Parsed<QTime> time = f.parseTime(timeText);
    if (!time)
        return false;
    return c.match == Match::Loose ||
           (f.dateText(*date.value) == dateText && f.isTimeText(*time.value, timeText));
}

ShapeDetector::State ShapeDetector::feed(QStringView dateText, QStringView timeText) {
    if (state_ != State::Undecided)
        return state_;
    ++records_;
    if (records_ == 1) {
        firstDateText_ = dateText.toString();
        // A file the settings in force write to the letter is theirs.
        Candidate current = candidates_.front();
        current.match = Match::Exact;
        if (fits(current, dateText, timeText))
            return decide(candidates_.front());
        addOthers(); // only for a file the settings in force did not write
    } else if (dateText == lastDateText_) {
        return state_; // a day's records all read alike: its first one has told what it can
    }
    lastDateText_ = dateText.toString();

    bool any = false;
    for (Candidate& c : candidates_) {
        c.aliveBefore = c.alive;
        if (c.alive)
            c.alive = fits(c, dateText, timeText);
        any = any || c.alive;
    }
    if (!any) {
        // A record that no shape reads is damage, for the reader to report where it is; the
        // records before it decide.
        for (Candidate& c : candidates_)
            c.alive = c.aliveBefore;
        if (records_ == 1)
            return decide(candidates_.front());
        return finish();
    }
    return decideIfOneOrder();
}

ShapeDetector::State ShapeDetector::decideIfOneOrder() {
    const auto firstAlive = std::find_if(candidates_.begin(), candidates_.end(),
                                         [](const Candidate& c) { return c.alive; });
    const bool oneOrder =
        std::all_of(candidates_.begin(), candidates_.end(),
                    [&](const Candidate& c) { return !c.alive || c.order == firstAlive->order; });
    if (!oneOrder)
        return state_;
    // The settings in force, else a shape Вежа writes, else a looser one.
    if (candidates_.front().alive)
        return decide(candidates_.front());
    const auto exact = std::find_if(candidates_.begin(), candidates_.end(), [](const Candidate& c) {
        return c.alive && c.match == Match::Exact;
    });
    return decide(exact != candidates_.end() ? *exact : *firstAlive);
}

ShapeDetector::State ShapeDetector::finish() {
    if (state_ != State::Undecided)
        return state_;
    if (records_ == 0 || candidates_.front().alive)
        return decide(candidates_.front());
    // Day and month can still change places: a shape Вежа writes is the likelier.
    std::vector<const Candidate*> exact;
    for (const Candidate& c : candidates_)
        if (c.alive && c.match == Match::Exact)
            exact.push_back(&c);
    if (!exact.empty()) {
        const bool oneOrder = std::all_of(exact.begin(), exact.end(), [&](const Candidate* c) {
            return c->order == exact.front()->order;
        });
        return oneOrder ? decide(*exact.front()) : unknown();
    }
    return unknown();
}

ShapeDetector::State ShapeDetector::decide(const Candidate& c) {
    decided_ = c.shape;
    state_ = State::Decided;
    return state_;
}

ShapeDetector::State ShapeDetector::unknown() {
    QStringList names;
    for (const Candidate& c : candidates_) {
        const QString named =
            QStringLiteral("%1 (%2)").arg(c.shape.name(), orderText(c.shape.name()));
        if (c.alive && !names.contains(named))
            names << named;
    }
    problem_ =
        QStringLiteral("з дат на кшталт «%1» не видно, де в них день, а де місяць; "
                       "відкрийте файл з регіональними налаштуваннями, з якими його "
                       "записано: %2 (наприклад, LANG=%3.UTF-8)")
            .arg(firstDateText_, names.join(QStringLiteral(" або ")),
                 names.isEmpty() ? QStringLiteral("uk_UA") : names.front().section(u' ', 0, 0));
    state_ = State::Unknown;
    return state_;
}

} // namespace vezha
