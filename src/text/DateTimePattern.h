#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace vezha {

// A date or time format in Qt's notation ("dd.MM.yyyy", "h:mm:ss AP") split once into its fields
// and literal text, so that formatting and parsing many texts never reads the format again.
class DateTimePattern {
public:
    enum class Kind : quint8 {
        Literal,
        Day,         // d, dd
        DayName,     // ddd, dddd
        Month,       // M, MM
        MonthName,   // MMM, MMMM
        Year,        // yy, yyyy
        Hour,        // H, HH, and h, hh without a marker in the format
        Hour12,      // h, hh where the format has a marker
        Minute,      // m, mm
        Second,      // s, ss
        Millisecond, // z, zzz
        Marker,      // AP, A, ap, a
        TimeZone,    // t
    };

    struct Token {
        Kind kind = Kind::Literal;
        int width = 0;       // letters in the format: "dd" is 2, "yyyy" is 4
        bool upper = true;   // markers: "AP" gives upper case, "ap" lower case
        bool quoted = false; // literals: written in quotes, never a separator
        QString text;        // literals
        bool isField() const { return kind != Kind::Literal; }
    };

    DateTimePattern() = default;
    static DateTimePattern fromFormat(QStringView format);

    // Back to Qt's notation; literal letters are quoted.
    QString toFormat() const;

    const QList<Token>& tokens() const { return tokens_; }
    bool has(Kind kind) const;

    // Drops the time-zone field together with the spaces and brackets that would be left dangling
    // around it: "HH:mm:ss t" becomes "HH:mm:ss", "H:mm:ss (t)" becomes "H:mm:ss".
    void removeTimeZone();

    // The first character between two fields that is neither a letter, a digit nor a mark,
    // preferring punctuation over a space; empty when the fields are not separated at all.
    QString separator() const;

private:
    QList<Token> tokens_;
};

} // namespace vezha
