/*
 * Lets iterator-based algorithms walk a span of indices. Dereferencing yields the index itself,
 * not an element, so a caller passes IndexIterator{first} and IndexIterator{last} and reads each
 * point by the index it gets. Arithmetic and comparison act on the index alone, and the defaulted
 * <=> supplies every ordering operator.
 */
#pragma once

#include <QtGlobal>
#include <compare>
#include <iterator>

namespace vezha {

// Counts indices as an iterator does elements: for going through a series that gives its points
// by index with the algorithms written for iterators.
struct IndexIterator {
    using iterator_category = std::random_access_iterator_tag;
    using value_type = qsizetype;
    using difference_type = qsizetype;
    using pointer = const qsizetype*;
    using reference = qsizetype;

    qsizetype index = 0;

    // There is no stored element to refer to, so `reference` is a plain value and * returns a copy
    // of the index.
    qsizetype operator*() const { return index; }
    qsizetype operator[](difference_type n) const { return index + n; }
    IndexIterator& operator++() {
        ++index;
        return *this;
    }
    // The postfix forms return the position from before the step.
    IndexIterator operator++(int) { return {index++}; }
    IndexIterator& operator--() {
        --index;
        return *this;
    }
    IndexIterator operator--(int) { return {index--}; }
    IndexIterator& operator+=(difference_type n) {
        index += n;
        return *this;
    }
    IndexIterator& operator-=(difference_type n) {
        index -= n;
        return *this;
    }
    friend IndexIterator operator+(IndexIterator it, difference_type n) { return {it.index + n}; }
    friend IndexIterator operator+(difference_type n, IndexIterator it) { return {it.index + n}; }
    friend IndexIterator operator-(IndexIterator it, difference_type n) { return {it.index - n}; }
    friend difference_type operator-(IndexIterator a, IndexIterator b) { return a.index - b.index; }
    friend auto operator<=>(IndexIterator, IndexIterator) = default;
};

} // namespace vezha
