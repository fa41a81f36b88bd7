#pragma once

#include <QString>
#include <optional>

namespace vezha {

// The outcome of parsing one text: a value, or a message (in Ukrainian) that names the text.
template <class T> struct Parsed {
    std::optional<T> value;
    QString error;

    explicit operator bool() const { return value.has_value(); }
    static Parsed ok(T v) { return Parsed{std::move(v), {}}; }
    static Parsed fail(QString message) { return Parsed{std::nullopt, std::move(message)}; }
};

} // namespace vezha
