/*
 * Builds the two kinds of shape: one that only points at the caller's formats, and one that owns
 * its rule and formats through shared pointers, so every copy keeps them alive.
 */
#include "DataFileShape.h"

#include "DateSeparatorRule.h"
#include "LocaleFormats.h"
#include "TextFormats.h"

namespace vezha {

DataFileShape DataFileShape::current(const TextFormats& formats) {
    DataFileShape shape;
    shape.formats_ = &formats;
    return shape;
}

DataFileShape DataFileShape::other(const LocaleFormats& formats, bool slashAsDash, bool exact,
                                   QString name) {
    DataFileShape shape;
    auto rule = std::make_shared<DateSeparatorRule>();
    if (slashAsDash)
        rule->activate();
    // The rule is held beside the formats that were built from it, so it lives as long as they do.
    shape.rule_ = rule;
    shape.own_ = std::make_shared<const TextFormats>(formats, *rule);
    shape.formats_ = shape.own_.get();
    shape.exact_ = exact;
    shape.name_ = std::move(name);
    return shape;
}

} // namespace vezha
