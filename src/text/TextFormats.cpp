/*
 * Turns dates, times and 32-bit values into text in the regional formats, and reads them back. The
 * constructor parses the date and time formats once into DateTimePattern token lists and drops any
 * time-zone field. dateText and writeTime walk those tokens to append numbers, names, markers and
 * literals, while parseDate and parseTime walk the same tokens with a Cursor over the input.
 * writeTime is a template, so timeText fills a QString while isTimeText feeds a MatchedText and
 * compares without building a string. Every parse returns a Parsed whose failure message quotes
 * the text.
 */
#include "TextFormats.h"

#include "DateSeparatorRule.h"

#include <QLocale>

#include <iterator>

namespace vezha {

namespace {

using Kind = DateTimePattern::Kind;
using Token = DateTimePattern::Token;

// An empty setting gives the null QChar instead of reading from an empty string.
QChar firstChar(const QString& text) {
    return text.isEmpty() ? QChar() : text.front();
}

// Compares what is written with a text as it is written: a file's ten million time texts are
// checked without making one.
struct MatchedText {
    QStringView text;
    qsizetype size = 0;
    // size counts the characters of text matched so far. A mismatch sets differs, and so does any
    // character past text's end, so a longer made text never matches.
    bool differs = false;

    MatchedText& operator+=(QChar c) {
        if (size < text.size() && text[size] == c)
            ++size;
        else
            differs = true;
        return *this;
    }
    MatchedText& operator+=(QStringView more) {
        for (QChar c : more)
            *this += c;
        return *this;
    }
};

template <class Out> void appendNumber(Out& out, int value, int width) {
    // Fast path for one- and two-digit fields: at width 1, 7 gives "7" and 12 gives "12"; at width
    // 2, 7 gives "07".
    if (value >= 0 && value < 100 && width <= 2) { // hours, minutes, seconds, days, months
        if (value >= 10 || width == 2)
            out += QChar(char16_t(u'0' + value / 10));
        out += QChar(char16_t(u'0' + value % 10));
        return;
    }
    if (value < 0) {
        out += u'-';
        value = -value;
    }
    char16_t digits[12];
    int n = 0;
    // Digits are gathered least significant first, then zero-padded and written in reverse: 987 at
    // width 4 gives "0987".
    do {
        digits[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int pad = n; pad < width; ++pad)
        out += u'0';
    while (n > 0)
        out += QChar(digits[--n]);
}

bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Walks a text from left to right; every step either advances or leaves the position alone.
class Cursor {
public:
    // Trimming here means every parse ignores leading and trailing spaces, and atEnd means the
    // last non-space character was consumed.
    explicit Cursor(QStringView text) : text_(text.trimmed()) {}

    bool atEnd() const { return pos_ == text_.size(); }
    QChar peek() const { return atEnd() ? QChar() : text_[pos_]; }
    qsizetype pos() const { return pos_; }
    void rewind(qsizetype pos) { pos_ = pos; }

    // 1 to maxDigits decimal digits; -1 if there is none. digits receives how many were read.
    int number(int maxDigits, int* digits = nullptr) {
        int value = 0;
        int n = 0;
        // Reading stops at maxDigits even if more digits follow: "123" with maxDigits 2 gives 12
        // and leaves the 3 for the next token, which then fails.
        while (n < maxDigits && !atEnd() && isDigit(text_[pos_])) {
            value = value * 10 + (text_[pos_].unicode() - u'0');
            ++pos_;
            ++n;
        }
        if (digits)
            *digits = n;
        return n == 0 ? -1 : value;
    }

    void skipSpaces() {
        while (!atEnd() && text_[pos_].isSpace())
            ++pos_;
    }

    bool word(QStringView word) {
        // An empty word never matches, so a locale without markers cannot match one by reading
        // nothing. Case is ignored, so "pm" reads a "PM" marker.
        if (word.isEmpty() || text_.size() - pos_ < word.size())
            return false;
        if (text_.sliced(pos_, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        pos_ += word.size();
        return true;
    }

    // Literal text of a format. A space in the format matches any run of spaces, none included;
    // `same` says which text character a format character stands for.
    template <class Same> bool literal(QStringView format, Same same) {
        for (QChar c : format) {
            if (c.isSpace()) {
                skipSpaces();
                continue;
            }
            if (atEnd() || !same(c, text_[pos_]))
                return false;
            ++pos_;
        }
        return true;
    }

private:
    QStringView text_;
    qsizetype pos_ = 0;
};

// The longest of the names that the text continues with, as its 1-based number; 0 if none.
template <class NameOf> int matchName(Cursor& cursor, int count, NameOf nameOf) {
    int best = 0;
    qsizetype bestLength = 0;
    const qsizetype start = cursor.pos();
    // Each name is tried from the same start in its long and short forms. Only a strictly longer
    // match replaces the best, so a long name beats its own short prefix, and ties keep the lower
    // number.
    for (int i = 1; i <= count; ++i) {
        for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
            const QString name = nameOf(i, type);
            cursor.rewind(start);
            if (name.size() > bestLength && cursor.word(name)) {
                best = i;
                bestLength = name.size();
            }
        }
    }
    // The cursor ends just after the winning name, or back at the start when nothing matched.
    cursor.rewind(start + bestLength);
    return best;
}

// The message names the text; a line of a damaged file can be megabytes long, so only its start.
QString quotedError(QStringView text, const char* what) {
    constexpr qsizetype kShown = 40;
    const QString shown =
        text.size() <= kShown ? text.toString() : text.first(kShown).toString() + u'…';
    return QStringLiteral("«%1» — %2").arg(shown, QString::fromUtf8(what));
}

} // namespace

// centuryStart_ is fixed at construction, so one instance keeps the same two-digit-year window for
// its whole life.
TextFormats::TextFormats(LocaleFormats formats, const DateSeparatorRule& rule)
    : formats_(std::move(formats)), rule_(rule),
      date_(DateTimePattern::fromFormat(formats_.shortDateFormat)),
      time_(DateTimePattern::fromFormat(formats_.longTimeFormat)),
      localeDateSeparator_(firstChar(formats_.dateSeparator)),
      timeSeparator_(firstChar(formats_.timeSeparator)),
      centuryStart_(QDate::currentDate().year() - 50) {
    time_.removeTimeZone();
    // The format's own separator, taken after the zone is removed; parseTime also accepts the
    // settings' timeSeparator_ in its place.
    formatTimeSeparator_ = firstChar(time_.separator());
}

bool TextFormats::slashBecomesDash() const {
    // Only locales that write "/" are affected, and only while the rule is active; any other
    // separator is written as the locale has it.
    return localeDateSeparator_ == u'/' && rule_.isActive();
}

QString TextFormats::dateSeparator() const {
    return slashBecomesDash() ? QStringLiteral("-") : formats_.dateSeparator;
}

QString TextFormats::dateText(QDate date) const {
    if (!date.isValid())
        return {};
    const QLocale names = QLocale::c(); // as QDate::toString names days and months
    const QChar separator = slashBecomesDash() ? QChar(u'-') : localeDateSeparator_;
    QString text;
    text.reserve(16);
    for (const Token& token : date_.tokens()) {
        switch (token.kind) {
        case Kind::Literal:
            // Quoted literals are copied unchanged. In unquoted ones each locale separator is
            // replaced, so under "M/d/yyyy" the slashes come out as dashes while a quoted "/"
            // stays.
            if (token.quoted || separator == localeDateSeparator_) {
                text += token.text;
            } else {
                for (QChar c : token.text)
                    text += c == localeDateSeparator_ ? separator : c;
            }
            break;
        case Kind::Day:
            appendNumber(text, date.day(), token.width);
            break;
        case Kind::DayName:
            text += names.dayName(date.dayOfWeek(),
                                  token.width == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case Kind::Month:
            appendNumber(text, date.month(), token.width);
            break;
        case Kind::MonthName:
            text += names.monthName(date.month(),
                                    token.width == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case Kind::Year:
            // Two-digit years keep their last two digits. The added 100 and second % 100 keep the
            // result non-negative, so year -5 gives 95.
            appendNumber(text, token.width == 2 ? (date.year() % 100 + 100) % 100 : date.year(),
                         token.width);
            break;
        default: // a time field has no place in a date
            break;
        }
    }
    return text;
}

template <class Out> void TextFormats::writeTime(QTime time, Out& text) const {
    for (const Token& token : time_.tokens()) {
        switch (token.kind) {
        case Kind::Literal:
            text += token.text;
            break;
        case Kind::Hour:
            appendNumber(text, time.hour(), token.width);
            break;
        case Kind::Hour12:
            // On a twelve-hour clock hour 0 shows as 12, 13 as 1, and 12 stays 12.
            appendNumber(text, time.hour() % 12 == 0 ? 12 : time.hour() % 12, token.width);
            break;
        case Kind::Minute:
            appendNumber(text, time.minute(), token.width);
            break;
        case Kind::Second:
            appendNumber(text, time.second(), token.width);
            break;
        case Kind::Millisecond:
            if (token.width == 3) {
                appendNumber(text, time.msec(), 3);
            } else {
                // At any other width the milliseconds are a fraction without trailing zeros: 250
                // gives "25", and 0 gives "0".
                QString digits;
                appendNumber(digits, time.msec(), 3);
                while (digits.size() > 1 && digits.endsWith(u'0'))
                    digits.chop(1);
                text += digits;
            }
            break;
        case Kind::Marker: {
            // Hours 0 to 11 take the morning marker. The token, not the locale's spelling, sets
            // the case, and an empty marker adds nothing.
            const QString& marker = time.hour() < 12 ? formats_.amText : formats_.pmText;
            text += token.upper ? marker.toUpper() : marker.toLower();
            break;
        }
        default: // a date field has no place in a time
            break;
        }
    }
}

QString TextFormats::timeText(QTime time) const {
    if (!time.isValid())
        return {};
    QString text;
    text.reserve(16);
    writeTime(time, text);
    return text;
}

bool TextFormats::isTimeText(QTime time, QStringView text) const {
    if (!time.isValid())
        return false;
    MatchedText made{text};
    writeTime(time, made);
    // Matches only if every made character agreed and the whole text was used, so text with extra
    // characters at the end fails too.
    return !made.differs && made.size == text.size();
}

QString TextFormats::valueText(qint32 value) {
    return QString::number(value);
}

QStringView TextFormats::valueText(qint32 value, char16_t (&digits)[12]) {
    // Written from the end: at most ten digits and a sign.
    qint64 magnitude = value < 0 ? -qint64(value) : qint64(value);
    // at counts down from the array's end. The returned view points into the caller's array and
    // lasts only as long as it does.
    qsizetype at = 12;
    do {
        digits[--at] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0)
        digits[--at] = u'-';
    return QStringView(digits + at, 12 - at);
}

Parsed<QDate> TextFormats::parseDate(QStringView text) const {
    const auto fail = [&] { return Parsed<QDate>::fail(quotedError(text, "неправильна дата")); };
    // Where the locale writes "/", files of this run may carry "-" (and files of an earlier run
    // "/"), so both are read whatever the rule says now.
    const QChar separator = localeDateSeparator_;
    const bool dashToo = separator == u'/';
    // Only an unquoted separator character may be read as "-"; sameQuoted requires an exact match.
    const auto same = [&](QChar format, QChar c) {
        return c == format || (dashToo && format == separator && c == u'-');
    };
    const auto sameQuoted = [](QChar format, QChar c) { return c == format; };
    const QLocale names = QLocale::c();

    Cursor cursor(text);
    int day = -1;
    int month = -1;
    int year = -1;
    for (const Token& token : date_.tokens()) {
        switch (token.kind) {
        case Kind::Literal:
            if (!(token.quoted ? cursor.literal(token.text, sameQuoted)
                               : cursor.literal(token.text, same)))
                return fail();
            break;
        case Kind::Day:
            // Days and months take one or two digits, so "5" and "05" both read as 5. Their range
            // is checked only when the QDate is built.
            day = cursor.number(2);
            if (day < 0)
                return fail();
            break;
        case Kind::Month:
            month = cursor.number(2);
            if (month < 0)
                return fail();
            break;
        case Kind::Year: {
            int digits = 0;
            year = cursor.number(4, &digits);
            if (year < 0)
                return fail();
            // One- or two-digit years fall within the hundred years from centuryStart_. With
            // centuryStart_ 1976, "80" becomes 1980 and "25" becomes 1925 + 100 = 2025. Three or
            // four digits are taken as written.
            if (digits <= 2) {
                year += centuryStart_ / 100 * 100;
                if (year < centuryStart_)
                    year += 100;
            }
            break;
        }
        case Kind::DayName:
            // The day name must be present, but it is not checked against the date's weekday.
            if (matchName(cursor, 7, [&](int i, QLocale::FormatType type) {
                    return names.dayName(i, type);
                }) == 0)
                return fail();
            break;
        case Kind::MonthName:
            month = matchName(cursor, 12, [&](int i, QLocale::FormatType type) {
                return names.monthName(i, type);
            });
            if (month == 0)
                return fail();
            break;
        default:
            return fail();
        }
    }
    // Every field must be read and the whole text used. A format without a year field never
    // parses, and "0000" is refused.
    if (!cursor.atEnd() || day < 0 || month < 0 || year <= 0)
        return fail();
    const QDate date(year, month, day);
    // QDate rejects impossible combinations, such as a 31st in a 30-day month or a month of 13.
    if (!date.isValid())
        return fail();
    return Parsed<QDate>::ok(date);
}

Parsed<QTime> TextFormats::parseTime(QStringView text) const {
    const auto fail = [&] { return Parsed<QTime>::fail(quotedError(text, "неправильний час")); };
    const auto same = [&](QChar format, QChar c) {
        // Each format separator may appear in the text as itself or as timeSeparator_, which can
        // differ from the format's own.
        return c == format || (format == formatTimeSeparator_ && c == timeSeparator_);
    };

    Cursor cursor(text);
    int hour = -1;
    int minute = -1;
    int second = 0;
    int msec = 0;
    enum { None, Am, Pm } marker = None;
    const auto& tokens = time_.tokens();
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const Token& token = tokens[k];
        switch (token.kind) {
        case Kind::Literal: {
            const qsizetype start = cursor.pos();
            if (cursor.literal(token.text, same))
                break;
            // Seconds may be left out together with the separator before them.
            if (k + 1 < tokens.size() && tokens[k + 1].kind == Kind::Second) {
                // A failed literal may already have moved the cursor, so it goes back to where the
                // literal began, and the Second token is skipped. With "h:mm:ss AP", "9:05 PM"
                // reads as 21:05:00.
                cursor.rewind(start);
                ++k;
                break;
            }
            return fail();
        }
        case Kind::Hour:
        case Kind::Hour12:
            hour = cursor.number(2);
            if (hour < 0)
                return fail();
            break;
        case Kind::Minute:
            minute = cursor.number(2);
            if (minute < 0)
                return fail();
            break;
        case Kind::Second:
            second = cursor.number(2);
            if (second < 0)
                return fail();
            break;
        case Kind::Millisecond: {
            int digits = 0;
            msec = cursor.number(3, &digits);
            if (msec < 0)
                return fail();
            // Fewer than three digits are a fraction: "5" is 500 ms and "25" is 250 ms.
            for (; digits < 3; ++digits)
                msec *= 10;
            break;
        }
        case Kind::Marker: {
            // The longer marker first, in case one begins with the other.
            const bool amFirst = formats_.amText.size() >= formats_.pmText.size();
            const QString& first = amFirst ? formats_.amText : formats_.pmText;
            const QString& second_ = amFirst ? formats_.pmText : formats_.amText;
            if (cursor.word(first))
                marker = amFirst ? Am : Pm;
            else if (cursor.word(second_))
                marker = amFirst ? Pm : Am;
            break; // a missing marker means a 24-hour time
        }
        default:
            return fail();
        }
    }
    // Seconds default to 0 when left out. Minutes and seconds above 59 fail, while hours are
    // checked against the kind of clock below.
    if (!cursor.atEnd() || hour < 0 || minute < 0 || minute > 59 || second > 59)
        return fail();
    if (marker == None) {
        if (hour > 23)
            return fail();
    } else {
        if (hour > 12)
            return fail();
        // With a marker, 12 becomes 0 before PM adds 12, so 12 AM is hour 0 and 12 PM is 12. "0
        // PM" is also accepted as 12.
        if (hour == 12)
            hour = 0;
        if (marker == Pm)
            hour += 12;
    }
    return Parsed<QTime>::ok(QTime(hour, minute, second, msec));
}

Parsed<qint32> TextFormats::parseValue(QStringView text) {
    qsizetype i = 0;
    bool negative = false;
    // One leading sign is allowed and spaces are not, so an empty text or a lone sign fails.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return Parsed<qint32>::fail(quotedError(text, "неправильне число"));
    qint64 magnitude = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return Parsed<qint32>::fail(quotedError(text, "неправильне число"));
        if (!tooLarge) {
            magnitude = magnitude * 10 + (text[i].unicode() - u'0');
            // Accumulation stops once the magnitude passes 2^31, so a very long digit run cannot
            // overflow while the rest is still checked for digits. 2^31 itself is kept because
            // "-2147483648" is in range.
            tooLarge = magnitude > qint64(1) << 31;
        }
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (tooLarge || value > std::numeric_limits<qint32>::max() ||
        value < std::numeric_limits<qint32>::min())
        return Parsed<qint32>::fail(quotedError(text, "число поза межами 32 біт"));
    return Parsed<qint32>::ok(qint32(value));
}

} // namespace vezha
