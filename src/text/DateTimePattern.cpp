/*
 * Splits a Qt date-time format into tokens in one left-to-right scan, grouping runs of equal
 * letters into fields and merging adjacent literal text, and writes tokens back to Qt notation.
 * fromFormat sets each field's width from the length of its letter run, capped per kind, and
 * leaves any extra letters to start the next field. After the scan, hours written with h count to
 * 23 unless a marker appears. removeTimeZone and separator then work on the token list alone,
 * never on the format text.
 */
#include "DateTimePattern.h"

namespace vezha {

namespace {

using Kind = DateTimePattern::Kind;
using Token = DateTimePattern::Token;

// Counts how many times the character at `from` repeats from there on; the count is at least 1
// whenever from lies inside the format.
qsizetype runLength(QStringView format, qsizetype from) {
    qsizetype end = from;
    while (end < format.size() && format[end] == format[from])
        ++end;
    return end - from;
}

// Joins text onto the last token only when that token is a literal with the same quoting, so in
// "dd, MM" the "," and the space become one token ", ", while a quoted literal and an unquoted one
// stay separate.
void appendLiteral(QList<Token>& tokens, QStringView text, bool quoted) {
    if (text.isEmpty())
        return;
    if (!tokens.isEmpty() && tokens.last().kind == Kind::Literal &&
        tokens.last().quoted == quoted) {
        tokens.last().text += text;
        return;
    }
    Token token;
    token.quoted = quoted;
    token.text = text.toString();
    tokens.append(std::move(token));
}

void appendField(QList<Token>& tokens, Kind kind, int width, bool upper = true) {
    Token token;
    token.kind = kind;
    token.width = width;
    token.upper = upper;
    tokens.append(std::move(token));
}

// These are the characters that led into a time zone at the end of a format, such as " (" or ", ";
// isDanglingAfter is the closing counterpart.
bool isDanglingBefore(QChar c) {
    return c.isSpace() || c == u'(' || c == u'[' || c == u',';
}
bool isDanglingAfter(QChar c) {
    return c.isSpace() || c == u')' || c == u']' || c == u',';
}

} // namespace

DateTimePattern DateTimePattern::fromFormat(QStringView format) {
    DateTimePattern pattern;
    QList<Token>& tokens = pattern.tokens_;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        const qsizetype run = runLength(format, i);
        if (c == u'\'') {
            // Only two quotes are consumed, so three quotes give a literal quote and then open
            // quoted text with the third.
            if (run >= 2) { // '' outside quotes is a quote
                appendLiteral(tokens, u"'", false);
                i += 2;
                continue;
            }
            // Quoted text up to the closing quote; '' inside stands for one quote.
            QString text;
            qsizetype j = i + 1;
            while (j < format.size()) {
                if (format[j] == u'\'') {
                    if (j + 1 < format.size() && format[j + 1] == u'\'') {
                        text += u'\'';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                text += format[j++];
            }
            // A lone quote at the very end gives empty text, which appendLiteral drops; with no
            // closing quote, the rest of the format becomes quoted text.
            appendLiteral(tokens, text, true);
            i = j;
            continue;
        }
        switch (c.unicode()) {
        case u'd':
        case u'M': {
            // Runs longer than four are split: "ddddd" gives a dddd name field and then a d field.
            const int width = int(std::min<qsizetype>(run, 4));
            const bool name = width >= 3;
            const Kind kind = c == u'd' ? (name ? Kind::DayName : Kind::Day)
                                        : (name ? Kind::MonthName : Kind::Month);
            appendField(tokens, kind, width);
            i += width;
            continue;
        }
        case u'y':
            // A run of three gives yy and leaves one y, which, like any single y, becomes literal
            // text.
            if (run >= 4) {
                appendField(tokens, Kind::Year, 4);
                i += 4;
            } else if (run >= 2) {
                appendField(tokens, Kind::Year, 2);
                i += 2;
            } else {
                appendLiteral(tokens, u"y", false);
                i += 1;
            }
            continue;
        case u'h':
        case u'H':
        case u'm':
        case u's': {
            // Hours, minutes and seconds take at most two letters, so "hhh" gives hh and then h.
            const int width = int(std::min<qsizetype>(run, 2));
            const Kind kind = c == u'm'   ? Kind::Minute
                              : c == u's' ? Kind::Second
                              : c == u'h' ? Kind::Hour12
                                          : Kind::Hour;
            appendField(tokens, kind, width);
            i += width;
            continue;
        }
        case u'z': {
            // "zz" gives two one-letter fields, because a run shorter than three takes a single
            // letter.
            const int width = run >= 3 ? 3 : 1;
            appendField(tokens, Kind::Millisecond, width);
            i += width;
            continue;
        }
        case u'A':
        case u'a': {
            // Only the letter straight after is checked, in either case, and the case comes from
            // the first letter alone: "Ap" gives one upper-case pair.
            const bool pair =
                i + 1 < format.size() && (format[i + 1] == u'P' || format[i + 1] == u'p');
            appendField(tokens, Kind::Marker, pair ? 2 : 1, c == u'A');
            i += pair ? 2 : 1;
            continue;
        }
        case u't':
            // Every t of the run goes into one field, so "tt" has width 2.
            appendField(tokens, Kind::TimeZone, int(run));
            i += run;
            continue;
        default:
            // Any other character, letters included, is literal text merged with its unquoted
            // neighbours.
            appendLiteral(tokens, format.sliced(i, 1), false);
            ++i;
        }
    }
    // "h" counts to twelve only where the format shows a marker; "H" always counts to 23.
    if (!pattern.has(Kind::Marker)) {
        for (Token& token : tokens)
            if (token.kind == Kind::Hour12)
                token.kind = Kind::Hour;
    }
    return pattern;
}

QString DateTimePattern::toFormat() const {
    QString format;
    for (const Token& token : tokens_) {
        switch (token.kind) {
        case Kind::Literal: {
            // Letters must be quoted or they would read back as fields, and a quote must be quoted
            // and doubled; any other text is written bare.
            bool needsQuotes = false;
            for (QChar c : token.text)
                needsQuotes = needsQuotes || c.isLetter() || c == u'\'';
            if (!needsQuotes) {
                format += token.text;
            } else {
                format += u'\'';
                // The text o'c, for example, becomes 'o''c'.
                format += QString(token.text).replace(QStringLiteral("'"), QStringLiteral("''"));
                format += u'\'';
            }
            break;
        }
        case Kind::Day:
        case Kind::DayName:
            format += QString(token.width, u'd');
            break;
        case Kind::Month:
        case Kind::MonthName:
            format += QString(token.width, u'M');
            break;
        case Kind::Year:
            format += QString(token.width, u'y');
            break;
        case Kind::Hour:
            format += QString(token.width, u'H');
            break;
        case Kind::Hour12:
            format += QString(token.width, u'h');
            break;
        case Kind::Minute:
            format += QString(token.width, u'm');
            break;
        case Kind::Second:
            format += QString(token.width, u's');
            break;
        case Kind::Millisecond:
            format += QString(token.width, u'z');
            break;
        case Kind::Marker:
            // A marker keeps only its width and case, so "Ap" comes back as "AP".
            format +=
                token.upper ? (token.width == 2 ? u"AP" : u"A") : (token.width == 2 ? u"ap" : u"a");
            break;
        case Kind::TimeZone:
            format += QString(token.width, u't');
            break;
        }
    }
    return format;
}

bool DateTimePattern::has(Kind kind) const {
    for (const Token& token : tokens_)
        if (token.kind == kind)
            return true;
    return false;
}

void DateTimePattern::removeTimeZone() {
    // i advances only past other tokens; after a removal it stays on the token that moved into the
    // zone's place, so every zone field is handled.
    for (qsizetype i = 0; i < tokens_.size();) {
        if (tokens_[i].kind != Kind::TimeZone) {
            ++i;
            continue;
        }
        bool fieldAfter = false;
        // This is decided before the removal; in "HH t mm" a field follows, so the space before t
        // is kept and the result is "HH mm".
        for (qsizetype j = i + 1; j < tokens_.size(); ++j)
            fieldAfter = fieldAfter || (tokens_[j].isField() && tokens_[j].kind != Kind::TimeZone);
        tokens_.removeAt(i);
        // The literal after the zone: its leading spaces and closing brackets belonged to the zone.
        if (i < tokens_.size() && !tokens_[i].isField()) {
            QString& text = tokens_[i].text;
            qsizetype n = 0;
            while (n < text.size() && isDanglingAfter(text[n]))
                ++n;
            text.remove(0, n);
            if (text.isEmpty())
                tokens_.removeAt(i);
        }
        // The literal before the zone, when the zone ended the format: " (" or ", " led to it.
        if (!fieldAfter && i > 0 && !tokens_[i - 1].isField()) {
            // For "H:mm:ss (t)", the ")" after the zone has already been emptied and removed, and
            // here " (" is trimmed away as well, leaving the format ending at ss.
            QString& text = tokens_[i - 1].text;
            qsizetype n = text.size();
            while (n > 0 && isDanglingBefore(text[n - 1]))
                --n;
            text.truncate(n);
            if (text.isEmpty()) {
                tokens_.removeAt(i - 1);
                // The token after the removed zone has shifted down by one, so i moves with it.
                --i;
            }
        }
    }
}

QString DateTimePattern::separator() const {
    // The first whitespace is remembered, but it is returned only if no other separator character
    // turns up between fields.
    QChar space;
    bool fieldSeen = false;
    for (qsizetype i = 0; i < tokens_.size(); ++i) {
        const Token& token = tokens_[i];
        if (token.isField()) {
            fieldSeen = true;
            continue;
        }
        // Text before the first field and quoted text never count.
        if (!fieldSeen || token.quoted)
            continue;
        bool fieldFollows = false;
        for (qsizetype j = i + 1; j < tokens_.size() && !fieldFollows; ++j)
            fieldFollows = tokens_[j].isField();
        // Once no field follows, the remaining literals are trailing text, so the search stops.
        if (!fieldFollows)
            break;
        for (QChar c : token.text) {
            // Letters, digits, marks and format characters such as direction marks are passed
            // over; for "dd.MM.yyyy" the first character kept is ".".
            if (c.isLetterOrNumber() || c.isMark() || c.category() == QChar::Other_Format)
                continue;
            if (c.isSpace()) {
                if (space.isNull())
                    space = c;
                continue;
            }
            // Punctuation wins at once, even after a space: "yyyy MM-dd" remembers the space and
            // then returns "-".
            return QString(c);
        }
    }
    return space.isNull() ? QString() : QString(space);
}

} // namespace vezha
